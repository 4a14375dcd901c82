/*
 * Looks up and stores finished images under one mutex; find returns a copy, so nothing refers into
 * the table once the lock is released.
 */
#include "formula_cache.h"

#include <QMutexLocker>

std::optional<FormulaImage> FormulaCache::find(const QString &id) const
{
    const QMutexLocker locker(&m_mutex);
    const auto found = m_images.constFind(id);
    if (found == m_images.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

void FormulaCache::insert(const QString &id, const FormulaImage &image)
{
    const QMutexLocker locker(&m_mutex);
    m_images.insert(id, image);
}
