#pragma once

#include <functional>
#include <vector>

// Runs the tasks at the same time, the last one in the calling thread, and
// returns when all are done (one after another where no thread is to be had).
// The first exception a task threw is thrown on.
void runTogether(std::vector<std::function<void()>> tasks);
