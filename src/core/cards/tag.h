#pragma once

#include "storage/rows.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// A tag with the number of cards carrying it.
struct Tag {
    QString id;
    QString name;
    int count = 0;
    QDateTime createdAt;
    QDateTime updatedAt;

    static Tag fromRow(const TagRow &row, int count);
    QJsonObject toJson() const;
    QString toString() const;
};
