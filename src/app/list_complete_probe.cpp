/*
 * Prints once how long the list of all cards took to complete, judged by GlobalState having its
 * model.
 */
#include "list_complete_probe.h"

#include "ui/home/global_state.h"

#include <QTextStream>

void ListCompleteProbe::installIfRequested(QObject *parent, const QElapsedTimer &sinceStart)
{
    if (qEnvironmentVariableIsSet("VINTREL_BENCH_LIST_COMPLETE")) {
        new ListCompleteProbe(parent, sinceStart);
    }
}

ListCompleteProbe::ListCompleteProbe(QObject *parent, const QElapsedTimer &sinceStart)
    : QObject(parent), m_sinceStart(sinceStart)
{
    connect(&GlobalState::instance(), &GlobalState::keloCardsChanged, this,
            &ListCompleteProbe::reportWhenComplete);
    // The list may be complete already, in which case no further signal need come.
    reportWhenComplete();
}

void ListCompleteProbe::reportWhenComplete()
{
    if (!GlobalState::instance().keloCardsModel()) {
        return;
    }
    // Later changes of the list are not reported.
    disconnect(&GlobalState::instance(), nullptr, this, nullptr);
    QTextStream(stdout) << "List complete: " << m_sinceStart.elapsed() << " ms" << Qt::endl;
}
