#include "cards/run_together.h"

#include <future>

void runTogether(std::vector<std::function<void()>> tasks)
{
    if (tasks.empty()) {
        return;
    }
    std::vector<std::future<void>> others;
    for (size_t i = 0; i + 1 < tasks.size(); ++i) {
        // Deferred, to run when waited for, only when no thread is to be had.
        others.push_back(std::async(std::launch::async | std::launch::deferred, tasks[i]));
    }
    // Should the last task throw, the futures still wait for theirs as they go.
    tasks.back()();
    for (std::future<void> &other : others) {
        other.get();
    }
}
