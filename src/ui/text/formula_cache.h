#pragma once

#include "formula_image.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <optional>

// Finished formulas by request id, shared between the worker that typesets
// them, the views that look them up and the image provider (which Qt may call
// from its image-loading thread); every access takes the lock.
class FormulaCache {
public:
    std::optional<FormulaImage> find(const QString &id) const;
    void insert(const QString &id, const FormulaImage &image);

private:
    mutable QMutex m_mutex;
    QHash<QString, FormulaImage> m_images;
};
