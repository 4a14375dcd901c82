/*
 * Leads a typed query to a list of hits and a chosen hit to its screen. setQuery() restarts the
 * debounce timer, whose timeout calls runSearch(); that reads the tags at once and hands the cards
 * to the runner, and showCards() joins both when the runner finishes. The tags wait in
 * m_pendingTags meanwhile, with m_pendingQuery telling which query they belong to.
 */
#include "search_bar_controller.h"

#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"
#include "log/app_log.h"
#include "ui/home/card_list_model.h"
#include "ui/home/global_state.h"
#include "ui/shell/failure_message.h"
#include "ui/shell/router.h"
#include "ui/shell/shell_services.h"

#include <exception>

SearchBarController::SearchBarController(QObject *parent)
    : SearchBarController(nullptr, nullptr, parent)
{
}

SearchBarController::SearchBarController(KeloCardRepository *cards, SettingsStore *settings,
                                         QObject *parent)
    : QObject(parent), m_cards(cards), m_history(settings)
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(debounceMs);
    connect(&m_debounce, &QTimer::timeout, this, &SearchBarController::runSearch);
    connect(&m_runner, &CardSearchRunner::finished, this, &SearchBarController::showCards);
    // A query typed while the list of all cards was still being read is
    // searched again in the whole list.
    connect(&GlobalState::instance(), &GlobalState::keloCardsChanged, this, [this] {
        // While the timer is active its timeout will search the new list anyway.
        if (!m_query.isEmpty() && !m_debounce.isActive()) {
            runSearch();
        }
    });
}

void SearchBarController::setQuery(const QString &query)
{
    if (query == m_query) {
        return;
    }
    m_query = query;
    emit queryChanged();
    // Cancelled right away rather than at the timeout, so no result of the old text arrives during
    // the pause. The old hits stay visible until new ones replace them, unless the query is
    // emptied.
    m_runner.cancel();
    if (query.isEmpty()) {
        // The hits belonged to the text just cleared: the next query starts
        // from an empty list, not from them.
        m_debounce.stop();
        setCurrentIndex(-1);
        m_hits.setHits({}, QString());
        return;
    }
    m_debounce.start();
}

void SearchBarController::setCurrentIndex(int index)
{
    if (index == m_currentIndex) {
        return;
    }
    m_currentIndex = index;
    emit currentIndexChanged();
}

void SearchBarController::loadHistory()
{
    m_historyEntries = m_history.get();
    emit historyChanged();
}

void SearchBarController::removeHistoryEntry(const QString &entry)
{
    try {
        m_historyEntries = m_history.remove(entry);
        emit historyChanged();
    } catch (const std::exception &error) {
        ShellServices::instance().showError(failureMessage(error));
    }
}

void SearchBarController::openHit(int row)
{
    if (row < 0 || row >= m_hits.count()) {
        return;
    }
    // Adding to the stored history leaves m_historyEntries alone; loadHistory() brings the new
    // entry into view.
    const SearchItem item = m_hits.hits().at(row);
    try {
        m_history.add(m_query);
    } catch (const std::exception &error) {
        ShellServices::instance().showError(failureMessage(error));
        return;
    }
    open(item);
}

void SearchBarController::submit()
{
    if (m_hits.count() > 0) {
        open(m_hits.hits().constFirst());
    }
}

void SearchBarController::moveCurrent(int step)
{
    // The lower bound -1 means no choice. With 3 hits, a step of 1 from 2 stays at 2; with no hits
    // both bounds are -1, so the index becomes -1.
    setCurrentIndex(std::clamp(m_currentIndex + step, -1, m_hits.count() - 1));
}

void SearchBarController::activateCurrent()
{
    if (m_currentIndex >= 0) {
        openHit(m_currentIndex);
    } else {
        submit();
    }
}

void SearchBarController::runSearch()
{
    const QString query = m_query;
    QStringList tags;
    // Tags are looked up only for a query that is not a multi-word one; otherwise the list stays
    // empty and the hits are cards alone.
    if (!Search::isMultiQuery(query)) {
        try {
            tags = Search::searchTags(ServiceRegistry::givenOrRegistered(m_cards), query);
        } catch (const std::exception &error) {
            // The hits of the previous search stay.
            LOG_ERROR() << "tag search of" << query << "failed:" << error.what();
            return;
        }
    }
    // Set only after the tag search succeeded and together with the start, so the tags match the
    // card result that showCards() will receive.
    m_pendingQuery = query;
    m_pendingTags = tags;
    m_runner.start(query, allCards());
}

void SearchBarController::showCards(const QString &query, const QList<KeloCard> &cards)
{
    // The cards must belong both to the text now in the bar and to the tags held, or hits of two
    // queries would mix.
    if (query != m_query || query != m_pendingQuery) {
        return;
    }
    QList<SearchItem> items;
    items.reserve(m_pendingTags.size() + cards.size());
    for (const QString &tag : std::as_const(m_pendingTags)) {
        items.append(SearchItem::ofTag(tag));
    }
    for (const KeloCard &card : cards) {
        items.append(SearchItem::ofCard(card));
    }
    // The index counts rows of the old hits, so the choice is dropped before they are replaced.
    // Tags come before cards, which makes the first tag the one submit() opens.
    setCurrentIndex(-1);
    m_hits.setHits(items, query);
    emit hitsReplaced();
}

void SearchBarController::open(const SearchItem &item)
{
    // An item without a tag is taken to hold a card; the card's screen is found by title.
    if (item.tag()) {
        Router::instance().toCardsOfTagScreen(*item.tag());
    } else {
        Router::instance().toCardViewScreenByTitle(item.card()->title());
    }
}

QList<KeloCard> SearchBarController::allCards() const
{
    if (m_cardSource) {
        return m_cardSource();
    }
    const CardListModel *all = GlobalState::instance().keloCardsModel();
    // Before the list of all cards exists the search runs over no cards; the keloCardsChanged
    // handler repeats it later.
    return all ? all->cards() : QList<KeloCard>{};
}
