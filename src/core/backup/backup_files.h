#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// "vintrel_" + timestampString(time) + ".db": the name of a backup of the database file.
QString backupFileName(const QDateTime &time = QDateTime::currentDateTime());
// "vintrel_" + timestampString(time) + ".zip": the name of a Markdown archive.
QString markdownArchiveName(const QDateTime &time = QDateTime::currentDateTime());

// Writes bytes to the file name in the temporary directory, replacing it as a whole and
// flushed to disk, and returns the full path. A name that is not a plain file name raises
// std::invalid_argument; a failed write raises std::runtime_error and leaves any earlier
// file of that name as it was.
QString writeBytesToTemp(const QString &name, const QByteArray &bytes);
