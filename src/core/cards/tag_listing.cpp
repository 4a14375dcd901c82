/*
 * Puts the pinned tags first and then drops the tags with count 0, working on copies so the given
 * list stays unchanged.
 */
#include "cards/tag_listing.h"

#include <QHash>
#include <QSet>

namespace {
QList<Tag> pinnedFirst(const QList<Tag> &tags, const QStringList &pinnedIds)
{
    // Finds a pinned id's tag without a scan per pin.
    QHash<QString, qsizetype> positions;
    for (qsizetype i = 0; i < tags.size(); ++i) {
        positions.insert(tags.at(i).id, i);
    }
    QList<Tag> ordered;
    QSet<QString> placed;
    // With tags a, b, c and pins c, x, c this places c once, and the loop below adds a and b.
    for (const QString &id : pinnedIds) {
        if (positions.contains(id) && !placed.contains(id)) {
            ordered.append(tags.at(positions.value(id)));
            placed.insert(id);
        }
    }
    for (const Tag &tag : tags) {
        if (!placed.contains(tag.id)) {
            ordered.append(tag);
        }
    }
    return ordered;
}
} // namespace

namespace TagListing {

QList<Tag> listTags(const QList<Tag> &tags, const QStringList &pinnedIds)
{
    QList<Tag> listed = pinnedFirst(tags, pinnedIds);
    // Filtering after the ordering drops a pinned tag without cards as well.
    listed.removeIf([](const Tag &tag) { return tag.count == 0; });
    return listed;
}

} // namespace TagListing
