#pragma once

#include "sync/sync_outcome.h"

#include <functional>

// For callers without an event loop of their own (the command-line tool, the
// benchmarks): runs an operation of the cloud backup and turns a local event
// loop until its outcome is there.
namespace SyncWait {
using Done = std::function<void(const SyncOutcome &)>;

SyncOutcome outcomeOf(const std::function<void(Done)> &run);
} // namespace SyncWait
