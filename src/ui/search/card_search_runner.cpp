/*
 * Runs searches on a pool thread and reports their results on the runner's own. A shared counter
 * ties it together: start() and cancel() raise it, a search stops once the counter differs from
 * its own number, and deliver() drops outcomes with an old number.
 */
#include "card_search_runner.h"

#include "log/app_log.h"

#include <QFutureWatcher>
#include <QtConcurrent>
#include <exception>

CardSearchRunner::CardSearchRunner(QObject *parent)
    : QObject(parent), m_search([](const QList<KeloCard> &allCards, const QString &query,
                                   const Search::StopRequest &stopped) {
          return Search::searchCards(allCards, query, stopped);
      }),
      m_generation(std::make_shared<std::atomic<quint64>>(0))
{
    // One search at a time: a stopped one ends at its next card, and the
    // newer one waits for the thread instead of competing for the processor.
    m_pool.setMaxThreadCount(1);
}

CardSearchRunner::~CardSearchRunner()
{
    // Cancelling first makes the search see its stop request; otherwise the wait could last for
    // the whole search.
    cancel();
    m_pool.waitForDone();
}

void CardSearchRunner::start(const QString &query, const QList<KeloCard> &allCards)
{
    const quint64 generation = ++*m_generation;
    // The task works on copies and never touches the runner; the shared pointer keeps the counter
    // valid for it.
    const auto current = m_generation;
    const CardSearch search = m_search;
    auto *watcher = new QFutureWatcher<Outcome>(this);
    // Connected before the future is set, so that even a search that ends at once is noticed.
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher, generation, query] {
        deliver(generation, query, watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(
        QtConcurrent::run(&m_pool, [search, current, generation, query, allCards]() -> Outcome {
            const Search::StopRequest stopped = [current, generation] {
                return current->load() != generation;
            };
            try {
                return {search(allCards, query, stopped), {}, true};
            } catch (const std::exception &error) {
                return {{}, QString::fromUtf8(error.what()), false};
            }
        }));
}

void CardSearchRunner::cancel()
{
    ++*m_generation;
}

void CardSearchRunner::deliver(quint64 generation, const QString &query, const Outcome &outcome)
{
    // A search may have ended before the counter was raised, with its signal still queued. If
    // search 4 ends and start() makes the counter 5, outcome 4 is dropped here.
    if (generation != m_generation->load()) {
        return;
    }
    if (!outcome.ok) {
        LOG_ERROR() << "search of" << query << "failed:" << outcome.error;
        emit failed(query, outcome.error);
        return;
    }
    emit finished(query, outcome.cards);
}
