/*
 * Fills the list of all cards and keeps it current through a subscription. The constructor reads
 * the newest cards first, and their number decides whether the full list is watched directly or
 * read in the background; both ways deliver to showAllCards.
 */
#include "home_controller.h"

#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"
#include "log/app_log.h"

#include <exception>

namespace {
// More cards than a window shows: a list this short is read at once, a longer
// one shows these first while the rest is read aside.
constexpr int firstScreenful = 40;

void logStreamError(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &exception) {
        LOG_ERROR() << "list of all cards failed:" << exception.what();
    }
}

QList<KeloCard> newestCards(KeloCardRepository &repository)
{
    try {
        return repository.listNewestKeloCards(firstScreenful);
    } catch (const std::exception &error) {
        // The empty result counts as a short list, so after a failure the constructor still
        // subscribes to the full list.
        LOG_ERROR() << "newest cards could not be read:" << error.what();
        return {};
    }
}
} // namespace

void HomeController::prefetchFirstCards(KeloCardRepository *repository)
{
    ServiceRegistry::givenOrRegistered(repository).prefetchNewestKeloCards(firstScreenful);
}

HomeController::HomeController(KeloCardRepository *repository, QObject *parent) : QObject(parent)
{
    KeloCardRepository &cards = ServiceRegistry::givenOrRegistered(repository);
    const auto show = [this](const QList<KeloCard> &all) { showAllCards(all); };
    const QList<KeloCard> newest = newestCards(cards);
    // 39 cards are the whole list, while 40 may be only its beginning.
    if (newest.size() < firstScreenful) {
        m_subscription = cards.watchListAllKeloCards().listen(show, logStreamError);
        return;
    }
    // m_complete stays false here, so GlobalState does not offer this partial list yet.
    m_cards.setCards(newest);
    m_subscription = cards.watchListAllKeloCardsInBackground(show, logStreamError);
}

void HomeController::showAllCards(const QList<KeloCard> &cards)
{
    m_cards.setCards(cards);
    // The first full list completes the model; later deliveries only update its rows.
    if (!m_complete) {
        m_complete = true;
        emit completed();
    }
}
