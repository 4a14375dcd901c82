#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Table and column names, defined once.
namespace Tables {
inline const QString keloCardRows = QStringLiteral("kelo_card_rows");
inline const QString keloCardTrashRows = QStringLiteral("kelo_card_trash_rows");
inline const QString tagRows = QStringLiteral("tag_rows");
inline const QString keloCardTagRows = QStringLiteral("kelo_card_tag_rows");
inline const QString edgeRows = QStringLiteral("edge_rows");
inline const QString referenceRows = QStringLiteral("reference_rows");
inline const QString projectRows = QStringLiteral("project_rows");
inline const QString keloCardProjectRows = QStringLiteral("kelo_card_project_rows");
inline const QString configRows = QStringLiteral("config_rows");
} // namespace Tables

// What the program fills in when an insert leaves a column out.
enum class ColumnDefault {
    required,  // must be present
    randomId,  // a new random identifier
    now,       // the current time
    emptyText, // ""
    sqlDefault // left to SQLite (its DEFAULT clause, or NULL)
};

struct ColumnSpec {
    QString name;
    QString type; // TEXT or INTEGER
    bool nullable = false;
    QString defaultClause; // e.g. "DEFAULT 0"
    ColumnDefault programDefault = ColumnDefault::required;
    int maxLength = 0; // 0: unlimited
};

struct TableSpec {
    QString name;
    QList<ColumnSpec> columns;

    QString createStatement() const;
    const ColumnSpec *column(const QString &name) const;
};

// A schema entity: a table or an index, with the statement that creates it.
struct SchemaEntity {
    QString name;
    QString statement;
};

namespace Schema {
constexpr int version = 3;
constexpr int maxTextLength = 512;

const TableSpec &table(const QString &name);
const QList<TableSpec> &tables();
// The 27 tables and indexes in creation order.
const QList<SchemaEntity> &creationOrder();
const SchemaEntity &entity(const QString &name);
// Entities created when upgrading from the given version to the next.
QStringList upgradeSteps(int fromVersion);
} // namespace Schema
