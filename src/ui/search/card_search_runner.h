#pragma once

#include "cards/kelo_card.h"
#include "search/search.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

// Runs the card search of the search bar on a thread of its own, so typing
// never waits for it. Only the search started last may finish: starting
// another tells the running one to stop and drops its result, so an older
// result can never replace a newer one.
class CardSearchRunner : public QObject {
    Q_OBJECT
public:
    using CardSearch = std::function<QList<KeloCard>(
        const QList<KeloCard> &allCards, const QString &query, const Search::StopRequest &)>;

    explicit CardSearchRunner(QObject *parent = nullptr);
    // Stops the running search and waits for its thread.
    ~CardSearchRunner() override;

    // The search to run; Search::searchCards unless replaced (tests).
    void setCardSearch(CardSearch search) { m_search = std::move(search); }

    // Searches a copy of the cards (cards share their data, so the copy is cheap).
    void start(const QString &query, const QList<KeloCard> &allCards);
    // Drops the running search, if any.
    void cancel();

signals:
    void finished(const QString &query, const QList<KeloCard> &cards);
    void failed(const QString &query, const QString &error);

private:
    struct Outcome {
        QList<KeloCard> cards;
        QString error;
        bool ok = true;
    };

    void deliver(quint64 generation, const QString &query, const Outcome &outcome);

    CardSearch m_search;
    std::shared_ptr<std::atomic<quint64>> m_generation;
    QThreadPool m_pool;
};
