/*
 * Publishes the current home controller's card list, or null while there is no controller or its
 * list is incomplete.
 */
#include "global_state.h"

#include "home_controller.h"

GlobalState::GlobalState(QObject *parent) : QObject(parent) {}

GlobalState &GlobalState::instance()
{
    static GlobalState *shared = new GlobalState(nullptr);
    return *shared;
}

CardListModel *GlobalState::keloCardsModel() const
{
    return m_home && m_home->isComplete() ? m_home->cards() : nullptr;
}

void GlobalState::setHomeController(HomeController *controller)
{
    if (m_home == controller) {
        return;
    }
    if (m_home) {
        // Without this, the old controller's later destruction would clear the pointer to its
        // successor.
        disconnect(m_home, nullptr, this, nullptr);
    }
    m_home = controller;
    if (controller) {
        connect(controller, &QObject::destroyed, this, &GlobalState::forgetHomeController);
        connect(controller, &HomeController::completed, this, &GlobalState::keloCardsChanged);
    }
    emit keloCardsChanged();
}

void GlobalState::forgetHomeController()
{
    // Only the pointer is dropped: when destroyed arrives, the HomeController part is already
    // gone.
    m_home = nullptr;
    emit keloCardsChanged();
}
