#include "home_controller.h"

#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"
#include "log/app_log.h"

#include <exception>

namespace {
void logStreamError(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &exception) {
        LOG_ERROR() << "list of all cards failed:" << exception.what();
    }
}
} // namespace

HomeController::HomeController(KeloCardRepository *repository, QObject *parent) : QObject(parent)
{
    m_subscription = ServiceRegistry::givenOrRegistered(repository)
                         .watchListAllKeloCards()
                         .listen([this](const QList<KeloCard> &cards) { m_cards.setCards(cards); },
                                 logStreamError);
}
