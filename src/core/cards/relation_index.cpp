/*
 * Turns flat join rows into lists per card, held in one hash keyed by card id, from which build()
 * reads. The add methods can run in any order, as they fill different lists, but a card built
 * before they have all run lacks the rest. Rows added twice appear twice.
 */
#include "cards/relation_index.h"

void RelationIndex::addTags(const QList<KeloCardTagJoinRow> &rows)
{
    for (const KeloCardTagJoinRow &row : rows) {
        m_relations[row.link.keloCardId].tags.append(row.tag.name);
    }
}

void RelationIndex::addEdges(const QList<EdgeJoinRow> &rows)
{
    // An edge from 1 to 2 puts card 1 into the from list of 2, and card 2 into the to list of 1.
    for (const EdgeJoinRow &row : rows) {
        m_relations[row.childId].from.append(KeloCard::shallow(row.parentId, row.parentTitle));
        m_relations[row.parentId].to.append(KeloCard::shallow(row.childId, row.childTitle));
    }
}

void RelationIndex::addReferences(const QList<ReferenceJoinRow> &rows)
{
    for (const ReferenceJoinRow &row : rows) {
        m_relations[row.referencedId].references.append(
            KeloCard::shallow(row.referenceId, row.referenceTitle));
        m_relations[row.referenceId].referenced.append(
            KeloCard::shallow(row.referencedId, row.referencedTitle));
    }
}

KeloCard RelationIndex::build(const KeloCardRow &row) const
{
    // A card without links gets empty lists; value() adds no entry, so this can be const.
    const Relations relations = m_relations.value(row.id);
    return KeloCard::fromRow(row, relations.tags, relations.from, relations.references,
                             relations.referenced, relations.to);
}
