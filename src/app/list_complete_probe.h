#pragma once

#include <QElapsedTimer>
#include <QObject>

// Start-up measurement for the benchmarks. With VINTREL_BENCH_LIST_COMPLETE
// set, prints "List complete: <ms> ms" (time since the start of main) once
// the list of all cards is complete; the application goes on running.
class ListCompleteProbe : public QObject {
    Q_OBJECT
public:
    // Watches the list when the environment asks for it; otherwise nothing.
    static void installIfRequested(QObject *parent, const QElapsedTimer &sinceStart);

private:
    ListCompleteProbe(QObject *parent, const QElapsedTimer &sinceStart);

    void reportWhenComplete();

    QElapsedTimer m_sinceStart;
};
