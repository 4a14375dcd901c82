/*
 * Collects callbacks until the outcome of a page arrives, then delivers it. finish() and fail()
 * both pass through complete(), so the first call decides and later ones return without effect.
 */
#include "pending_result.h"

#include "log/app_log.h"

#include <QJSEngine>

PendingResult::PendingResult(QObject *parent) : QObject(parent) {}

void PendingResult::then(const QJSValue &callback)
{
    if (callback.isCallable()) {
        m_scriptCallbacks.append(callback);
    }
}

void PendingResult::onFinished(std::function<void(const QVariant &)> callback)
{
    m_callbacks.append(std::move(callback));
}

void PendingResult::finish(const QVariant &result)
{
    if (!complete()) {
        return;
    }
    emit finished(result);
    // C++ callbacks run after the signal and before the QML ones.
    for (const auto &callback : std::as_const(m_callbacks)) {
        callback(result);
    }
    QJSEngine *engine = qjsEngine(this);
    for (QJSValue callback : std::as_const(m_scriptCallbacks)) {
        const QJSValue outcome =
            callback.call({engine ? engine->toScriptValue(result) : QJSValue()});
        if (outcome.isError()) {
            LOG_ERROR() << "page result handler failed:" << outcome.toString();
        }
    }
}

void PendingResult::fail(const QString &error)
{
    if (!complete()) {
        return;
    }
    m_error = error;
    // Callbacks are not run on failure; a waiter learns of it from this signal.
    emit failed(error);
}

bool PendingResult::complete()
{
    if (m_done) {
        return false;
    }
    m_done = true;
    // Deletion waits for the event loop, so the signals and callbacks that follow still have a
    // live object.
    deleteLater();
    return true;
}
