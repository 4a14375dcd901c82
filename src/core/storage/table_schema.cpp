/*
 * Describes the database once, as data, and derives the SQL from it. buildTables() lists the
 * columns with their SQL types and program-side defaults, createStatement() turns a table into its
 * CREATE statement, and buildCreationOrder() puts those statements in sequence with the
 * hand-written indexes. The migrator runs the whole sequence for a new file, or picks entities by
 * name through upgradeSteps() and entity() for an older one. Both lists are built on first use and
 * kept for the life of the program.
 */
#include "storage/table_schema.h"

#include <QHash>

namespace {
using D = ColumnDefault;

// The column is NOT NULL without a DEFAULT clause, so the program has to supply a value; SQL that
// leaves the column out is rejected. The maximum length stays in the spec and is not part of the
// CREATE statement, so SQLite does not enforce it.
ColumnSpec text(const QString &name, D programDefault, int maxLength = 0)
{
    return {name, QStringLiteral("TEXT"), false, {}, programDefault, maxLength};
}

ColumnSpec time(const QString &name)
{
    return {name, QStringLiteral("INTEGER"), false, {}, D::now, 0};
}

QList<TableSpec> buildTables()
{
    const int limit = Schema::maxTextLength;
    const ColumnSpec id = text(QStringLiteral("id"), D::randomId);
    // The default is in the SQL itself, so the program may omit the column and SQLite stores 0.
    const ColumnSpec syncStatus{QStringLiteral("sync_status"),
                                QStringLiteral("INTEGER"),
                                false,
                                QStringLiteral("DEFAULT 0"),
                                D::sqlDefault,
                                0};
    const ColumnSpec createdAt = time(QStringLiteral("created_at"));
    const ColumnSpec updatedAt = time(QStringLiteral("updated_at"));
    const ColumnSpec syncedAt = time(QStringLiteral("synced_at"));
    auto required = [](const char *name, int maxLength = 0) {
        return text(QString::fromLatin1(name), D::required, maxLength);
    };
    // Each table needs a column named id, because createStatement() makes it the primary key. The
    // order of columns here is their order in a new table. The link tables declare no foreign
    // keys, so SQLite neither checks that the linked ids exist nor removes links along with a
    // card. In used_at, nullable and without a DEFAULT clause, an omitted value becomes NULL.
    return {
        {Tables::keloCardRows,
         {id, required("title", limit), required("content"), createdAt, updatedAt, syncStatus,
          syncedAt}},
        {Tables::keloCardTrashRows,
         {id, text(QStringLiteral("tags"), D::emptyText), required("title", limit),
          required("content"), createdAt, updatedAt, syncStatus, syncedAt}},
        {Tables::tagRows, {id, required("name", limit), createdAt, updatedAt}},
        {Tables::keloCardTagRows, {id, required("kelo_card_id"), required("tag_id"), createdAt}},
        {Tables::edgeRows,
         {id, required("kelo_card_id"), required("parent_kelo_card_id"), createdAt}},
        {Tables::referenceRows,
         {id, required("kelo_card_id"), required("reference_kelo_card_id"), createdAt}},
        {Tables::projectRows,
         {id,
          required("name", limit),
          {QStringLiteral("tree"), QStringLiteral("TEXT"), false, QStringLiteral("DEFAULT ''"),
           D::sqlDefault, 0},
          createdAt,
          updatedAt}},
        {Tables::keloCardProjectRows,
         {id,
          required("kelo_card_id"),
          required("project_id"),
          {QStringLiteral("used_at"), QStringLiteral("INTEGER"), true, {}, D::sqlDefault, 0},
          createdAt}},
        {Tables::configRows,
         {required("id", limit), text(QStringLiteral("value"), D::emptyText), createdAt,
          updatedAt}},
    };
}

// The name must repeat the one inside the statement: upgrades look the entity up by name, and
// nothing compares the two.
SchemaEntity index(const char *name, const char *statement)
{
    return {QString::fromLatin1(name), QString::fromLatin1(statement)};
}

SchemaEntity tableEntity(const QString &name)
{
    return {name, Schema::table(name).createStatement()};
}

QList<SchemaEntity> buildCreationOrder()
{
    // A table has to come before its indexes. The index statements lack IF NOT EXISTS, so running
    // them on a database that already has them fails. Unique indexes carry the rules against
    // duplicates: one row per tag or project name, and one link per pair. Names compare byte by
    // byte, so "Work" and "work" are different tags. An index on a pair also serves lookups by its
    // first column; a search by tag_id alone needs the separate index.
    return {
        tableEntity(Tables::keloCardRows),
        index("kelo_card_rows_idx_title",
              "CREATE INDEX kelo_card_rows_idx_title ON kelo_card_rows(title);"),
        index("kelo_card_rows_idx_updated_at",
              "CREATE INDEX kelo_card_rows_idx_updated_at ON kelo_card_rows(updated_at);"),
        index("kelo_card_rows_idx_created_at",
              "CREATE INDEX kelo_card_rows_idx_created_at ON kelo_card_rows(created_at);"),
        tableEntity(Tables::keloCardTrashRows),
        index("kelo_card_trash_rows_idx_title",
              "CREATE INDEX kelo_card_trash_rows_idx_title ON kelo_card_trash_rows(title);"),
        index("kelo_card_trash_rows_idx_updated_at",
              "CREATE INDEX kelo_card_trash_rows_idx_updated_at ON "
              "kelo_card_trash_rows(updated_at);"),
        index("kelo_card_trash_rows_idx_created_at",
              "CREATE INDEX kelo_card_trash_rows_idx_created_at ON "
              "kelo_card_trash_rows(created_at);"),
        tableEntity(Tables::tagRows),
        index("tag_rows_updated_at", "CREATE INDEX tag_rows_updated_at ON tag_rows(updated_at);"),
        index("tag_rows_name", "CREATE UNIQUE INDEX tag_rows_name ON tag_rows(name);"),
        tableEntity(Tables::keloCardTagRows),
        index("kelo_card_tag_rows_kelo_card_tag",
              "CREATE UNIQUE INDEX kelo_card_tag_rows_kelo_card_tag ON "
              "kelo_card_tag_rows(kelo_card_id, tag_id);"),
        index("kelo_card_tag_rows_tag",
              "CREATE INDEX kelo_card_tag_rows_tag ON kelo_card_tag_rows(tag_id);"),
        index("kelo_card_rows_updated_at",
              "CREATE INDEX kelo_card_rows_updated_at ON kelo_card_tag_rows(created_at);"),
        tableEntity(Tables::edgeRows),
        index("edge_rows_kelo_card_parent_kelo_card",
              "CREATE UNIQUE INDEX edge_rows_kelo_card_parent_kelo_card ON "
              "edge_rows(kelo_card_id, parent_kelo_card_id);"),
        index("edge_rows_parent_kelo_card",
              "CREATE INDEX edge_rows_parent_kelo_card ON edge_rows(parent_kelo_card_id);"),
        tableEntity(Tables::referenceRows),
        index("reference_rows_kelo_card_reference_kelo_card",
              "CREATE UNIQUE INDEX reference_rows_kelo_card_reference_kelo_card ON "
              "reference_rows(kelo_card_id, reference_kelo_card_id);"),
        index("reference_rows_reference_kelo_card",
              "CREATE INDEX reference_rows_reference_kelo_card ON "
              "reference_rows(reference_kelo_card_id);"),
        tableEntity(Tables::projectRows),
        index("project_rows_updated_at_index",
              "CREATE INDEX project_rows_updated_at_index ON project_rows(updated_at);"),
        index("project_rows_name_index",
              "CREATE UNIQUE INDEX project_rows_name_index ON project_rows(name);"),
        tableEntity(Tables::keloCardProjectRows),
        index("kelo_card_project_rows_kelo_card_project_index",
              "CREATE UNIQUE INDEX kelo_card_project_rows_kelo_card_project_index ON "
              "kelo_card_project_rows(kelo_card_id, project_id);"),
        tableEntity(Tables::configRows),
    };
}
} // namespace

// For config_rows this gives: CREATE TABLE IF NOT EXISTS config_rows (id TEXT NOT NULL, value TEXT
// NOT NULL, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, PRIMARY KEY (id)); As the
// key is text, SQLite keeps a separate integer rowid, and that is what the connection's update
// hook records.
QString TableSpec::createStatement() const
{
    QStringList definitions;
    for (const ColumnSpec &column : columns) {
        QString definition =
            column.name + QLatin1Char(' ') + column.type +
            (column.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
        if (!column.defaultClause.isEmpty()) {
            definition += QLatin1Char(' ') + column.defaultClause;
        }
        definitions << definition;
    }
    definitions << QStringLiteral("PRIMARY KEY (id)");
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2);")
        .arg(name, definitions.join(QStringLiteral(", ")));
}

// Matches the exact name and returns null for an unknown column. The pointer leads into this
// spec's own list, so it must not outlive the spec.
const ColumnSpec *TableSpec::column(const QString &columnName) const
{
    for (const ColumnSpec &spec : columns) {
        if (spec.name == columnName) {
            return &spec;
        }
    }
    return nullptr;
}

namespace Schema {

const QList<TableSpec> &tables()
{
    static const QList<TableSpec> all = buildTables();
    return all;
}

const TableSpec &table(const QString &name)
{
    for (const TableSpec &spec : tables()) {
        if (spec.name == name) {
            return spec;
        }
    }
    // An unknown name ends the program, so pass names from Tables rather than outside input.
    qFatal("unknown table %s", qPrintable(name));
}

const QList<SchemaEntity> &creationOrder()
{
    // Building this list calls tables() through tableEntity(); buildTables() must therefore never
    // call back into this function, or the static would be initialized recursively.
    static const QList<SchemaEntity> order = buildCreationOrder();
    return order;
}

const SchemaEntity &entity(const QString &name)
{
    for (const SchemaEntity &candidate : creationOrder()) {
        if (candidate.name == name) {
            return candidate;
        }
    }
    qFatal("unknown schema entity %s", qPrintable(name));
}

// Each case holds one step, and the migrator runs them in turn: a file at version 1 gets the 6
// entities of case 1, then the 4 of case 2. Tables stand before their indexes here too. The names
// resolve to the current statements, so a later edit to a table spec also changes what these steps
// create, while tables that already exist keep their old columns.
QStringList upgradeSteps(int fromVersion)
{
    switch (fromVersion) {
    case 1:
        return {Tables::projectRows,
                Tables::keloCardProjectRows,
                Tables::configRows,
                QStringLiteral("kelo_card_project_rows_kelo_card_project_index"),
                QStringLiteral("project_rows_name_index"),
                QStringLiteral("project_rows_updated_at_index")};
    case 2:
        return {Tables::keloCardTrashRows, QStringLiteral("kelo_card_trash_rows_idx_title"),
                QStringLiteral("kelo_card_trash_rows_idx_updated_at"),
                QStringLiteral("kelo_card_trash_rows_idx_created_at")};
    // Reached in a normal upgrade as well, since the migrator's loop includes the current version,
    // 3, which has no step.
    default:
        return {};
    }
}

} // namespace Schema
