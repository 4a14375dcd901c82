/*
 * Writes a partial row in four steps: check it, add program-side defaults, build the SQL, then
 * bind and run. Two column lists run through the code: the present columns, which the caller gave,
 * and the insert columns, which also hold the defaults. Keeping them apart lets an upsert fill in
 * a new row completely yet change only the given columns of an existing one.
 */
#include "storage/row_writer.h"

#include "storage/database_error.h"
#include "storage/random_id.h"
#include "storage/sqlite_connection.h"

namespace {
bool contains(const ColumnValues &values, const QString &column)
{
    for (const auto &value : values) {
        if (value.first == column) {
            return true;
        }
    }
    return false;
}

// Numbers start at 1, as SQLite counts parameters: a count of 3 gives "?1, ?2, ?3".
QString placeholders(qsizetype count)
{
    QStringList result;
    for (qsizetype i = 1; i <= count; ++i) {
        result << QStringLiteral("?%1").arg(i);
    }
    return result.join(QStringLiteral(", "));
}

QStringList namesOf(const ColumnValues &values)
{
    QStringList names;
    for (const auto &value : values) {
        names << value.first;
    }
    return names;
}

// "excluded" is SQLite's name for the row that could not be inserted. Present columns id and title
// give "ON CONFLICT(id) DO UPDATE SET title = excluded.title".
QString upsertClause(const ColumnValues &present)
{
    QStringList assignments;
    for (const auto &value : present) {
        if (value.first != QLatin1String("id")) {
            assignments << QStringLiteral("%1 = excluded.%1").arg(value.first);
        }
    }
    // With only an id present, SET would have nothing after it and the SQL would not parse.
    if (assignments.isEmpty()) {
        return QStringLiteral(" ON CONFLICT(id) DO NOTHING");
    }
    return QStringLiteral(" ON CONFLICT(id) DO UPDATE SET ") +
           assignments.join(QStringLiteral(", "));
}
} // namespace

namespace RowWriter {

// Gathers every problem before throwing, so the caller sees them all in one error.
void validate(const TableSpec &table, const ColumnValues &present)
{
    QList<ValidationError::Problem> problems;
    for (const ColumnSpec &column : table.columns) {
        const bool isPresent = contains(present, column.name);
        if (!isPresent && column.programDefault == ColumnDefault::required) {
            problems.append({column.name, QStringLiteral("is required")});
        }
    }
    for (const auto &[name, value] : present) {
        const ColumnSpec *column = table.column(name);
        const auto *text = std::get_if<QString>(&value);
        // A limit of 0 means no limit, and values other than text are not measured. The size
        // counts UTF-16 units, so an emoji outside the basic plane counts as two.
        if (column && column->maxLength > 0 && text && text->size() > column->maxLength) {
            problems.append({name, QStringLiteral("must be at most %1 characters, got %2")
                                       .arg(column->maxLength)
                                       .arg(text->size())});
        }
    }
    if (!problems.isEmpty()) {
        throw ValidationError(table.name, problems);
    }
}

// The result follows the order of the schema, not that of the caller.
ColumnValues withDefaults(const TableSpec &table, const ColumnValues &present)
{
    ColumnValues result;
    // Read once, so all columns of the row that default to the current time get the same second.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const ColumnSpec &column : table.columns) {
        for (const auto &value : present) {
            if (value.first == column.name) {
                result.append(value);
            }
        }
        if (contains(present, column.name)) {
            continue;
        }
        switch (column.programDefault) {
        case ColumnDefault::randomId:
            result.append({column.name, newRandomId()});
            break;
        case ColumnDefault::now:
            result.append({column.name, now});
            break;
        case ColumnDefault::emptyText:
            result.append({column.name, QString()});
            break;
        // Both stay out of the insert. For sqlDefault the database fills in its own value; a
        // missing required column has already been refused when the call comes from write.
        case ColumnDefault::required:
        case ColumnDefault::sqlDefault:
            break;
        }
    }
    return result;
}

// insertColumns shapes the INSERT, while present feeds only the update part. Passing insertColumns
// for both would let generated defaults, such as a fresh creation time, overwrite an existing row.
QString insertStatement(const TableSpec &table, const ColumnValues &insertColumns,
                        const ColumnValues &present, Conflict conflict)
{
    const QString verb = conflict == Conflict::orIgnore    ? QStringLiteral("INSERT OR IGNORE")
                         : conflict == Conflict::orReplace ? QStringLiteral("INSERT OR REPLACE")
                                                           : QStringLiteral("INSERT");
    QString sql = QStringLiteral("%1 INTO %2 (%3) VALUES (%4)")
                      .arg(verb, table.name, namesOf(insertColumns).join(QStringLiteral(", ")),
                           placeholders(insertColumns.size()));
    if (conflict == Conflict::upsertOnId) {
        sql += upsertClause(present);
    }
    return sql;
}

void write(SqliteConnection &connection, const TableSpec &table, const ColumnValues &present,
           Conflict conflict)
{
    // Must come before withDefaults, which leaves out missing required columns without complaint.
    validate(table, present);
    const ColumnValues columns = withDefaults(table, present);
    SqliteStatement statement =
        connection.prepare(insertStatement(table, columns, present, conflict));
    SqlValues values;
    // Values are taken from the same list that produced the placeholders, so the nth value meets
    // ?n.
    for (const auto &column : columns) {
        values.append(column.second);
    }
    statement.bindAll(values);
    statement.run();
}

} // namespace RowWriter
