#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <variant>

// A value bound to a statement parameter.
using SqlValue = std::variant<std::nullptr_t, qint64, QString>;
using SqlValues = QList<SqlValue>;

inline SqlValue sqlTime(const QDateTime &time)
{
    return SqlValue(qint64(time.toSecsSinceEpoch()));
}

// Kept in UTC, which is cheap to build and compare; shown in local time.
inline QDateTime timeFromSql(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}
