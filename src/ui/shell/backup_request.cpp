/*
 * Keeps one process-wide handler in a function-local static, built on first use, and calls it
 * directly on each send.
 */
#include "backup_request.h"

namespace {
std::function<void()> &handler()
{
    static std::function<void()> current;
    return current;
}
} // namespace

namespace BackupRequest {

void setHandler(std::function<void()> handler)
{
    ::handler() = std::move(handler);
}

void send()
{
    // Calling an empty std::function would throw, so the request is dropped instead.
    if (handler()) {
        handler()();
    }
}

} // namespace BackupRequest
