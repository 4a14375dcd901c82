#pragma once

#include "storage/rows.h"

#include <QDateTime>
#include <QString>
#include <optional>

// A card's membership in a project.
struct KeloCardProject {
    QString keloCardId;
    QString projectId;
    std::optional<QDateTime> usedAt;

    // The card and the project; the row's id and creation time come from the
    // row defaults and its used-at time stays empty.
    KeloCardProjectRowPartial toRow() const;
};
