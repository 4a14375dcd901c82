/*
 * Empties the page stack, then raises the generation before the signal, so listeners read the new
 * number.
 */
#include "restart_wrapper.h"

#include "router.h"

RestartWrapper::RestartWrapper(Router &router, QObject *parent) : QObject(parent), m_router(router)
{
}

RestartWrapper &RestartWrapper::instance()
{
    static RestartWrapper *shared = new RestartWrapper(Router::instance());
    return *shared;
}

void RestartWrapper::restartApp()
{
    m_router.reset();
    ++m_generation;
    emit restartRequested();
}
