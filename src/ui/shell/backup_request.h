#pragma once

#include <functional>

// A cloud backup asked for after the user changed data: a saved card, a
// project changed on its page. The application hands requests to the cloud
// backup; until a handler is set (tests, the command line) a request does
// nothing. Requests are sent from the interface thread and never wait.
namespace BackupRequest {
// An empty handler drops requests again.
void setHandler(std::function<void()> handler);
void send();
} // namespace BackupRequest
