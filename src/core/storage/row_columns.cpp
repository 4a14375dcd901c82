/*
 * Translates between row structs and SQL columns in both directions. On the way in, the columnsOf
 * overloads feed a ColumnCollector, which keeps only the fields that are set; RowWriter builds its
 * statements from that list. On the way out, the RowReader functions wrap the statement in a
 * FieldReader, look up columns by name and build a full struct from the current row. Column names
 * are repeated as literals on both sides and have to match the schema.
 */
#include "storage/row_columns.h"

#include "storage/database_error.h"
#include "storage/sqlite_statement.h"

namespace {
// Builds the pair list through chained add calls, in call order.
class ColumnCollector {
public:
    // An empty optional means the field was not given, so the column is left out altogether and an
    // upsert does not touch it. This differs from a column that is given as NULL.
    template<typename T> ColumnCollector &add(const char *column, const std::optional<T> &value)
    {
        if (value) {
            m_values.append({QString::fromLatin1(column), toSql(*value)});
        }
        return *this;
    }
    ColumnValues values() const { return m_values; }

private:
    static SqlValue toSql(const QString &value) { return value; }
    static SqlValue toSql(qint64 value) { return value; }
    static SqlValue toSql(const QDateTime &value) { return sqlTime(value); }
    // Serves fields with two layers of optional. The outer layer, already unwrapped by add, says
    // whether the field is given; an empty inner one writes NULL and so clears the stored time.
    static SqlValue toSql(const std::optional<QDateTime> &value)
    {
        return value ? sqlTime(*value) : SqlValue(nullptr);
    }

    ColumnValues m_values;
};

// Holds a reference to the statement, not a copy, and reads whatever row the statement stands on.
// It should live no longer than the reading of that row.
class FieldReader {
public:
    explicit FieldReader(const SqliteStatement &statement) : m_statement(statement) {}

    QString text(const char *column) const { return m_statement.text(require(column)); }
    qint64 integer(const char *column) const { return m_statement.integer(require(column)); }
    // Goes through integer(), so a missing or NULL time throws here as well.
    QDateTime time(const char *column) const { return timeFromSql(integer(column)); }
    // Returns nullopt both for a NULL value and for a column the query did not select, so a
    // misspelled name here shows up as an absent time, not as an error.
    std::optional<QDateTime> optionalTime(const char *column) const
    {
        const int index = m_statement.columnIndex(QLatin1StringView(column));
        if (index < 0 || m_statement.isNull(index)) {
            return std::nullopt;
        }
        return timeFromSql(m_statement.integer(index));
    }

private:
    // Returns the column's index, which is never negative, or throws. Both a column missing from
    // the result and a NULL in it raise the same error, so a query feeding these readers has to
    // select every required column.
    int require(const char *column) const
    {
        const int index = m_statement.columnIndex(QLatin1StringView(column));
        if (index < 0 || m_statement.isNull(index)) {
            throw DatabaseError(0, QStringLiteral("Missing value for NOT NULL column %1")
                                       .arg(QString::fromLatin1(column)));
        }
        return index;
    }

    const SqliteStatement &m_statement;
};
} // namespace

// The order of the add calls does not decide the insert order, since RowWriter::withDefaults sorts
// the columns by the schema. That function also drops any name the schema does not know from the
// insert list.
ColumnValues columnsOf(const KeloCardRowPartial &row)
{
    return ColumnCollector()
        .add("id", row.id)
        .add("title", row.title)
        .add("content", row.content)
        .add("created_at", row.createdAt)
        .add("updated_at", row.updatedAt)
        .add("sync_status", row.syncStatus)
        .add("synced_at", row.syncedAt)
        .values();
}

// Differs from the card version by the tags column, which the trash row carries itself.
ColumnValues columnsOf(const KeloCardTrashRowPartial &row)
{
    return ColumnCollector()
        .add("id", row.id)
        .add("tags", row.tags)
        .add("title", row.title)
        .add("content", row.content)
        .add("created_at", row.createdAt)
        .add("updated_at", row.updatedAt)
        .add("sync_status", row.syncStatus)
        .add("synced_at", row.syncedAt)
        .values();
}

ColumnValues columnsOf(const TagRowPartial &row)
{
    return ColumnCollector()
        .add("id", row.id)
        .add("name", row.name)
        .add("created_at", row.createdAt)
        .add("updated_at", row.updatedAt)
        .values();
}

ColumnValues columnsOf(const KeloCardTagRowPartial &row)
{
    return ColumnCollector()
        .add("id", row.id)
        .add("kelo_card_id", row.keloCardId)
        .add("tag_id", row.tagId)
        .add("created_at", row.createdAt)
        .values();
}

ColumnValues columnsOf(const EdgeRowPartial &row)
{
    return ColumnCollector()
        .add("id", row.id)
        .add("kelo_card_id", row.keloCardId)
        .add("parent_kelo_card_id", row.parentKeloCardId)
        .add("created_at", row.createdAt)
        .values();
}

ColumnValues columnsOf(const ReferenceRowPartial &row)
{
    return ColumnCollector()
        .add("id", row.id)
        .add("kelo_card_id", row.keloCardId)
        .add("reference_kelo_card_id", row.referenceKeloCardId)
        .add("created_at", row.createdAt)
        .values();
}

ColumnValues columnsOf(const ProjectRowPartial &row)
{
    return ColumnCollector()
        .add("id", row.id)
        .add("name", row.name)
        .add("tree", row.tree)
        .add("created_at", row.createdAt)
        .add("updated_at", row.updatedAt)
        .values();
}

// Both used_at and the other fields go through the same add; toSql picks the matching overload by
// type.
ColumnValues columnsOf(const KeloCardProjectRowPartial &row)
{
    return ColumnCollector()
        .add("id", row.id)
        .add("kelo_card_id", row.keloCardId)
        .add("project_id", row.projectId)
        .add("used_at", row.usedAt)
        .add("created_at", row.createdAt)
        .values();
}

ColumnValues columnsOf(const ConfigRowPartial &row)
{
    return ColumnCollector()
        .add("id", row.id)
        .add("value", row.value)
        .add("created_at", row.createdAt)
        .add("updated_at", row.updatedAt)
        .values();
}

namespace RowReader {

// The values fill the struct by position, so their order must follow the member order in
// KeloCardRow. The three times share one type, and swapping two of them would still compile. A
// NULL synced_at throws, like any other column here.
KeloCardRow keloCardRow(const SqliteStatement &statement)
{
    const FieldReader r(statement);
    return {r.text("id"),         r.text("title"),      r.text("content"),
            r.time("created_at"), r.time("updated_at"), r.integer("sync_status"),
            r.time("synced_at")};
}

// Same as keloCardRow, with tags in second place.
KeloCardTrashRow keloCardTrashRow(const SqliteStatement &statement)
{
    const FieldReader r(statement);
    return {
        r.text("id"),         r.text("tags"),       r.text("title"),          r.text("content"),
        r.time("created_at"), r.time("updated_at"), r.integer("sync_status"), r.time("synced_at")};
}

// Needs all four columns in the result, under these exact names.
TagRow tagRow(const SqliteStatement &statement)
{
    const FieldReader r(statement);
    return {r.text("id"), r.text("name"), r.time("created_at"), r.time("updated_at")};
}

KeloCardTagRow keloCardTagRow(const SqliteStatement &statement)
{
    const FieldReader r(statement);
    return {r.text("id"), r.text("kelo_card_id"), r.text("tag_id"), r.time("created_at")};
}

ProjectRow projectRow(const SqliteStatement &statement)
{
    const FieldReader r(statement);
    return {r.text("id"), r.text("name"), r.text("tree"), r.time("created_at"),
            r.time("updated_at")};
}

// used_at is the one column here that may be NULL; the other four throw.
KeloCardProjectRow keloCardProjectRow(const SqliteStatement &statement)
{
    const FieldReader r(statement);
    return {r.text("id"), r.text("kelo_card_id"), r.text("project_id"), r.optionalTime("used_at"),
            r.time("created_at")};
}

ConfigRow configRow(const SqliteStatement &statement)
{
    const FieldReader r(statement);
    return {r.text("id"), r.text("value"), r.time("created_at"), r.time("updated_at")};
}

} // namespace RowReader
