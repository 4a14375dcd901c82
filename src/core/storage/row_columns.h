#pragma once

#include "storage/rows.h"
#include "storage/sql_value.h"

#include <QList>
#include <QPair>

class SqliteStatement;

// The present fields of a partial row as (column, value) pairs.
using ColumnValues = QList<QPair<QString, SqlValue>>;

ColumnValues columnsOf(const KeloCardRowPartial &row);
ColumnValues columnsOf(const KeloCardTrashRowPartial &row);
ColumnValues columnsOf(const TagRowPartial &row);
ColumnValues columnsOf(const KeloCardTagRowPartial &row);
ColumnValues columnsOf(const EdgeRowPartial &row);
ColumnValues columnsOf(const ReferenceRowPartial &row);
ColumnValues columnsOf(const ProjectRowPartial &row);
ColumnValues columnsOf(const KeloCardProjectRowPartial &row);
ColumnValues columnsOf(const ConfigRowPartial &row);

// Reading full rows from a statement's current row, by column name. A missing
// NOT NULL value raises an error.
namespace RowReader {
KeloCardRow keloCardRow(const SqliteStatement &statement);
KeloCardTrashRow keloCardTrashRow(const SqliteStatement &statement);
TagRow tagRow(const SqliteStatement &statement);
KeloCardTagRow keloCardTagRow(const SqliteStatement &statement);
ProjectRow projectRow(const SqliteStatement &statement);
KeloCardProjectRow keloCardProjectRow(const SqliteStatement &statement);
ConfigRow configRow(const SqliteStatement &statement);
} // namespace RowReader
