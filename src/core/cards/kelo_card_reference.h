/*
 * A plain pair of id and title that names a card, compared field by field.
 */
#pragma once

#include <QJsonObject>
#include <QString>

struct KeloCardReference {
    QString id;
    QString title;

    QJsonObject toJson() const;
    static KeloCardReference fromJson(const QJsonObject &json);
    QString toString() const;
    bool operator==(const KeloCardReference &other) const = default;
};
