/*
 * Declares the text form of a pin list, the functions that change a list under a given key, and
 * shortcuts for the two keys below. State lives in the passed service, none here.
 */
#pragma once

#include <QString>
#include <QStringList>

class ConfigService;

// Pinned tags and projects: ids joined with ",", most recently pinned first.
namespace Pins {
// Pins are stored under these keys, so renaming one would leave the saved pins unread.
inline const QString tagKey = QStringLiteral("tag_stick_to_top_ids");
inline const QString projectKey = QStringLiteral("project_stick_to_top_ids");

// Reverses encode() as long as no id is blank, contains a comma or has spaces at its ends.
QStringList decode(const QString &stored);
QString encode(const QStringList &ids);

QStringList pinned(const QString &key, ConfigService &config);
void pin(const QString &key, const QString &id, ConfigService &config);
void unpin(const QString &key, const QString &id, ConfigService &config);

QStringList pinnedTags(ConfigService &config);
void pinTag(const QString &id, ConfigService &config);
void unpinTag(const QString &id, ConfigService &config);
QStringList pinnedProjects(ConfigService &config);
void pinProject(const QString &id, ConfigService &config);
void unpinProject(const QString &id, ConfigService &config);
} // namespace Pins
