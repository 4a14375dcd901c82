#pragma once

#include <deque>
#include <functional>

// Runs jobs one at a time in the order they were added. A job is handed the
// function to call when it has ended; the next job starts then.
class SyncJobQueue {
public:
    using Finish = std::function<void()>;
    using Job = std::function<void(Finish)>;

    void add(Job job);
    bool isBusy() const { return m_busy; }

private:
    void runNext();

    std::deque<Job> m_jobs;
    bool m_busy = false;
};
