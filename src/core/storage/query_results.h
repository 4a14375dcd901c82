#pragma once

#include "storage/rows.h"

#include <QString>

struct ListTagsByFuzzyNameResult {
    QString id;
    QString name;
};

struct ListKeloCardsByTitlesResult {
    QString id;
    QString title;
};

struct ListKeloCardsByFuzzyNameResult {
    QString id;
    QString title;
};

struct ListTagWithKeloCardCountsResult {
    QString tagId;
    qint64 count = 0;
};

struct ListProjectsWithKeloCardCountsResult {
    QString projectId;
    qint64 count = 0;
};

// One row of the card-tag join.
struct KeloCardTagJoinRow {
    TagRow tag;
    KeloCardTagRow link;
};

// One row of the edge join, under the aliases "child" and "parent".
struct EdgeJoinRow {
    qint64 linkRowId = 0;
    QString childId;
    QString childTitle;
    QString parentId;
    QString parentTitle;
};

// One row of the reference join: "referenced" is the referring card,
// "reference" the card referred to.
struct ReferenceJoinRow {
    qint64 linkRowId = 0;
    QString referencedId;
    QString referencedTitle;
    QString referenceId;
    QString referenceTitle;
};
