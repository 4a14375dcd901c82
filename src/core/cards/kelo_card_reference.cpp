/*
 * Converts a reference to and from a two-key JSON object and to a diagnostic text; a missing or
 * non-string key reads back as an empty string.
 */
#include "cards/kelo_card_reference.h"

namespace {
constexpr QLatin1String idKey("id");
constexpr QLatin1String titleKey("title");
} // namespace

QJsonObject KeloCardReference::toJson() const
{
    return QJsonObject{{idKey, id}, {titleKey, title}};
}

KeloCardReference KeloCardReference::fromJson(const QJsonObject &json)
{
    return KeloCardReference{json.value(idKey).toString(), json.value(titleKey).toString()};
}

QString KeloCardReference::toString() const
{
    return QStringLiteral("KeloCardReference{id: %1, title: %2}").arg(id, title);
}
