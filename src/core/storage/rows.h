/*
 * Plain value records for the database tables, in two shapes per table. The full structs hold a
 * complete row; the Partial ones wrap each field in an optional, so a write can tell a column that
 * was left out from one set to an empty value. Nothing is checked here: key, length and uniqueness
 * rules come from table_schema.cpp, so a column change has to be made in both structs and in the
 * schema.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Row records: one field per column of the database tables. Time columns are
// local date-times with whole seconds.

struct KeloCardRow {
    QString id;
    QString title;
    QString content;
    QDateTime createdAt;
    QDateTime updatedAt;
    // Starts at 0 like the column's DEFAULT 0, so a fresh record and a row inserted without a
    // status agree.
    qint64 syncStatus = 0;
    QDateTime syncedAt;
};

struct KeloCardTrashRow {
    QString id;
    // Held as text in the row itself, whereas live cards are linked to tags through
    // kelo_card_tag_rows; the schema's default is empty text.
    QString tags;
    QString title;
    QString content;
    QDateTime createdAt;
    QDateTime updatedAt;
    qint64 syncStatus = 0;
    QDateTime syncedAt;
};

struct TagRow {
    QString id;
    QString name;
    QDateTime createdAt;
    QDateTime updatedAt;
};

struct KeloCardTagRow {
    QString id;
    QString keloCardId;
    QString tagId;
    QDateTime createdAt;
};

// A unique index covers the pair of card and parent, so one card can have several parents but each
// of them just once.
struct EdgeRow {
    QString id;
    QString keloCardId;
    QString parentKeloCardId;
    QDateTime createdAt;
};

struct ReferenceRow {
    QString id;
    QString keloCardId;
    QString referenceKeloCardId;
    QDateTime createdAt;
};

struct ProjectRow {
    QString id;
    QString name;
    QString tree;
    QDateTime createdAt;
    QDateTime updatedAt;
};

struct KeloCardProjectRow {
    QString id;
    QString keloCardId;
    QString projectId;
    // The one nullable column of the schema: nullopt stands for NULL.
    std::optional<QDateTime> usedAt;
    QDateTime createdAt;
};

// The id is a key chosen by the caller: the schema marks it as required instead of giving it a
// random default.
struct ConfigRow {
    QString id;
    QString value;
    QDateTime createdAt;
    QDateTime updatedAt;
};

// Partial rows for writes: an absent field takes its default on insert and is
// left untouched on update.

struct KeloCardRowPartial {
    std::optional<QString> id;
    std::optional<QString> title;
    std::optional<QString> content;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<qint64> syncStatus;
    std::optional<QDateTime> syncedAt;
};

struct KeloCardTrashRowPartial {
    std::optional<QString> id;
    std::optional<QString> tags;
    std::optional<QString> title;
    std::optional<QString> content;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<qint64> syncStatus;
    std::optional<QDateTime> syncedAt;
};

struct TagRowPartial {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
};

struct KeloCardTagRowPartial {
    std::optional<QString> id;
    std::optional<QString> keloCardId;
    std::optional<QString> tagId;
    std::optional<QDateTime> createdAt;
};

struct EdgeRowPartial {
    std::optional<QString> id;
    std::optional<QString> keloCardId;
    std::optional<QString> parentKeloCardId;
    std::optional<QDateTime> createdAt;
};

struct ReferenceRowPartial {
    std::optional<QString> id;
    std::optional<QString> keloCardId;
    std::optional<QString> referenceKeloCardId;
    std::optional<QDateTime> createdAt;
};

struct ProjectRowPartial {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> tree;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
};

struct KeloCardProjectRowPartial {
    std::optional<QString> id;
    std::optional<QString> keloCardId;
    std::optional<QString> projectId;
    // present-and-empty writes NULL
    std::optional<std::optional<QDateTime>> usedAt;
    std::optional<QDateTime> createdAt;
};

struct ConfigRowPartial {
    std::optional<QString> id;
    std::optional<QString> value;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
};
