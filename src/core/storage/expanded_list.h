#pragma once

#include "storage/sql_value.h"

#include <QStringList>

// Expands "…" in a statement into numbered placeholders for a list of values,
// numbered after the fixed parameters: "?2, ?3, ?4".
namespace ExpandedList {
QString placeholders(qsizetype count, int firstNumber);
QString expand(const QString &statement, qsizetype count, int fixedCount);
// Splits a list into chunks that fit one statement's parameter limit.
QList<QStringList> chunks(const QStringList &values, int limit);
SqlValues values(const QStringList &texts);
} // namespace ExpandedList
