/*
 * Makes a Tag from its row and a count supplied by the caller, and writes it as JSON or as one
 * line of text, with times in local time.
 */
#include "cards/tag.h"

#include "cards/time_texts.h"

namespace {
// An invalid time becomes JSON null, not an empty string, and its key stays in the object.
QJsonValue dateJson(const QDateTime &time)
{
    return time.isValid() ? QJsonValue(isoLocalDateTime(time)) : QJsonValue();
}
} // namespace

Tag Tag::fromRow(const TagRow &row, int count)
{
    return Tag{row.id, row.name, count, row.createdAt, row.updatedAt};
}

QJsonObject Tag::toJson() const
{
    return QJsonObject{{QLatin1String("id"), id},
                       {QLatin1String("name"), name},
                       {QLatin1String("count"), count},
                       {QLatin1String("createdAt"), dateJson(createdAt)},
                       {QLatin1String("updatedAt"), dateJson(updatedAt)}};
}

QString Tag::toString() const
{
    // The arg() with several arguments fills all places in one pass, so a "%1" inside a name stays
    // as it is.
    return QStringLiteral("Tag{id: %1, name: %2, createdAt: %3, updatedAt: %4}")
        .arg(id, name, isoLocalDateTime(createdAt), isoLocalDateTime(updatedAt));
}
