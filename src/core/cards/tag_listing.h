#pragma once

#include "cards/tag.h"

#include <QList>
#include <QStringList>

// The order in which the tags tab lists tags.
namespace TagListing {

// The tags of the pinned ids first, in pin order (ids without a tag are
// skipped, an id pinned twice is listed once), then the other tags in their
// given order; tags no card carries (count 0) are left out.
QList<Tag> listTags(const QList<Tag> &tags, const QStringList &pinnedIds);

} // namespace TagListing
