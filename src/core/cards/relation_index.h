#pragma once

#include "cards/kelo_card.h"
#include "storage/query_results.h"

#include <QHash>

// Gathers tags and relation lists per card from the link joins, then builds
// cards from their rows.
class RelationIndex {
public:
    void addTags(const QList<KeloCardTagJoinRow> &rows);
    void addEdges(const QList<EdgeJoinRow> &rows);
    void addReferences(const QList<ReferenceJoinRow> &rows);

    KeloCard build(const KeloCardRow &row) const;

private:
    struct Relations {
        QStringList tags;
        QList<KeloCard> from;
        QList<KeloCard> to;
        QList<KeloCard> references;
        QList<KeloCard> referenced;
    };

    QHash<QString, Relations> m_relations;
};
