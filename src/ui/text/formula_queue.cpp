/*
 * Passes requests between threads as a locked stack; taking from an empty queue returns at once
 * instead of waiting, and pushing after close does nothing.
 */
#include "formula_queue.h"

#include <QMutexLocker>

void FormulaQueue::push(const FormulaRequest &request)
{
    const QMutexLocker lock(&m_mutex);
    if (!m_closed) {
        m_requests.append(request);
    }
}

std::optional<FormulaRequest> FormulaQueue::takeNewest()
{
    const QMutexLocker lock(&m_mutex);
    if (m_requests.isEmpty()) {
        return std::nullopt;
    }
    return m_requests.takeLast();
}

void FormulaQueue::close()
{
    const QMutexLocker lock(&m_mutex);
    m_closed = true;
    m_requests.clear();
}
