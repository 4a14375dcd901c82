#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The names of the files in the backup folder on the server.
namespace BackupFileNames {
// "vintrel_" + timestamp + ".db.temp": an upload under way.
QString temporaryName(const QDateTime &started);
// "vintrel_" + timestamp + ".db", or "_restore.db" for the copy taken before a restore.
QString finalName(const QDateTime &started, bool forRestore);
bool isTemporary(const QString &name);
// A finished copy, regular or "_restore".
bool isBackup(const QString &name);
bool isRestoreCopy(const QString &name);
// The local time of the first run of 12 digits ("yyMMddHHmmss", years 2000-2099).
std::optional<QDateTime> extractDatetimeFromFilename(const QString &name);
} // namespace BackupFileNames
