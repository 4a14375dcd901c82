/*
 * Makes an asynchronous operation look synchronous to its caller.
 */
#include "sync/sync_wait.h"

#include <QEventLoop>
#include <optional>

SyncOutcome SyncWait::outcomeOf(const std::function<void(Done)> &run)
{
    std::optional<SyncOutcome> outcome;
    QEventLoop loop;
    run([&](const SyncOutcome &result) {
        outcome = result;
        loop.quit();
    });
    // An operation that completes inside run() has called quit() before the loop started; exec()
    // would then wait forever.
    if (!outcome) {
        loop.exec();
    }
    return *outcome;
}
