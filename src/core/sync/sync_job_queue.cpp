/*
 * Starts the next job only when none is running, so a job that never calls its finish function
 * holds up all later ones.
 */
#include "sync/sync_job_queue.h"

void SyncJobQueue::add(Job job)
{
    m_jobs.push_back(std::move(job));
    runNext();
}

void SyncJobQueue::runNext()
{
    if (m_busy || m_jobs.empty()) {
        return;
    }
    m_busy = true;
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    job([this] {
        m_busy = false;
        runNext();
    });
}
