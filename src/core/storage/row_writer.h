#pragma once

#include "storage/row_columns.h"
#include "storage/table_schema.h"

class SqliteConnection;

// Writes partial rows: validation, program-side defaults and the statements
// for upserts and batch inserts.
namespace RowWriter {

enum class Conflict { upsertOnId, orIgnore, orReplace };

// Refuses a row with an over-long value or a missing required column.
void validate(const TableSpec &table, const ColumnValues &present);
// The present columns plus every absent column that has a program-side default.
ColumnValues withDefaults(const TableSpec &table, const ColumnValues &present);
// The insert statement for the given columns.
QString insertStatement(const TableSpec &table, const ColumnValues &insertColumns,
                        const ColumnValues &present, Conflict conflict);
// Validates, fills defaults and runs the write.
void write(SqliteConnection &connection, const TableSpec &table, const ColumnValues &present,
           Conflict conflict);

} // namespace RowWriter
