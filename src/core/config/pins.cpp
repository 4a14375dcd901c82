/*
 * Keeps each list of pinned ids as one text in the config. pin() and unpin() read the list under a
 * key, change it and write all of it back; the tag and project functions only supply the key.
 */
#include "config/pins.h"

#include "config/config_service.h"

namespace Pins {

QStringList decode(const QString &stored)
{
    QStringList ids;
    // An empty text splits into one empty piece, which the check drops, so an unset key gives an
    // empty list. Inner spaces stay: "a, b" gives "a" and " b".
    for (const QString &piece : stored.trimmed().split(QLatin1Char(','))) {
        if (!piece.trimmed().isEmpty()) {
            ids << piece;
        }
    }
    return ids;
}

QString encode(const QStringList &ids)
{
    return ids.join(QLatin1Char(','));
}

QStringList pinned(const QString &key, ConfigService &config)
{
    return decode(config.get(key));
}

void pin(const QString &key, const QString &id, ConfigService &config)
{
    QStringList ids = pinned(key, config);
    // Pinning c onto "a,b" stores "c,a,b".
    ids.prepend(id);
    config.set(key, encode(ids));
}

void unpin(const QString &key, const QString &id, ConfigService &config)
{
    QStringList ids = pinned(key, config);
    // An id that is not in the list changes nothing, but the value is still written and the
    // service still signals.
    ids.removeOne(id);
    config.set(key, encode(ids));
}

QStringList pinnedTags(ConfigService &config)
{
    return pinned(tagKey, config);
}

void pinTag(const QString &id, ConfigService &config)
{
    pin(tagKey, id, config);
}

void unpinTag(const QString &id, ConfigService &config)
{
    unpin(tagKey, id, config);
}

QStringList pinnedProjects(ConfigService &config)
{
    return pinned(projectKey, config);
}

void pinProject(const QString &id, ConfigService &config)
{
    pin(projectKey, id, config);
}

void unpinProject(const QString &id, ConfigService &config)
{
    unpin(projectKey, id, config);
}

} // namespace Pins
