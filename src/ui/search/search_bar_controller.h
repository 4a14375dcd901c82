#pragma once

#include "cards/kelo_card.h"
#include "search/search_history.h"
#include "ui/search/card_search_runner.h"
#include "ui/search/search_hit_list_model.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>

class KeloCardRepository;
class SettingsStore;

// The state of a search bar: the query, the hits of the latest search, the
// history and the hit chosen with the keyboard. A change of the query starts
// a search once the typing has paused for the debounce interval; the tags
// are read from the database at once, the cards are searched on another
// thread in the list of all cards. Only the search of the current query may
// replace the hits, so typing never waits and older results never win.
class SearchBarController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(SearchHitListModel *hits READ hits CONSTANT)
    Q_PROPERTY(QStringList history READ history NOTIFY historyChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
public:
    static constexpr int debounceMs = 250;
    using CardSource = std::function<QList<KeloCard>()>;

    // The registered card repository and settings store; the cards of the
    // home controller's list.
    explicit SearchBarController(QObject *parent = nullptr);
    SearchBarController(KeloCardRepository *cards, SettingsStore *settings,
                        QObject *parent = nullptr);

    void setCardSource(CardSource source) { m_cardSource = std::move(source); }
    CardSearchRunner &runner() { return m_runner; }

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    SearchHitListModel *hits() { return &m_hits; }
    QStringList history() const { return m_historyEntries; }
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);

    // Reads the stored history (when the history panel is made).
    Q_INVOKABLE void loadHistory();
    // Removes the entry from the stored history and shows what is stored then.
    Q_INVOKABLE void removeHistoryEntry(const QString &entry);
    // Records the query in the history, then opens the hit: the cards of a
    // tag, or the card by its title. Nothing opens when the history cannot be
    // written; the failure is shown.
    Q_INVOKABLE void openHit(int row);
    // Opens the first hit without touching the history; no hits, nothing.
    Q_INVOKABLE void submit();
    // Moves the keyboard's choice by the step, within the hits (-1: none).
    Q_INVOKABLE void moveCurrent(int step);
    // Opens the chosen hit, or submits when none is chosen.
    Q_INVOKABLE void activateCurrent();

signals:
    void queryChanged();
    void historyChanged();
    void currentIndexChanged();
    // A search ended and its hits are shown.
    void hitsReplaced();

private:
    void runSearch();
    void showCards(const QString &query, const QList<KeloCard> &cards);
    void open(const SearchItem &item);
    QList<KeloCard> allCards() const;

    KeloCardRepository *m_cards;
    SearchHistory m_history;
    CardSource m_cardSource;
    CardSearchRunner m_runner;
    SearchHitListModel m_hits;
    QTimer m_debounce;
    QString m_query;
    // The query of the running search and the tag hits found for it.
    QString m_pendingQuery;
    QStringList m_pendingTags;
    QStringList m_historyEntries;
    int m_currentIndex = -1;
};
