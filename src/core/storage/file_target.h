#pragma once

#include <QByteArray>
#include <QString>

// Where a file the program writes for the user (a backup, an export) may go,
// and how it gets there without destroying what is at the target.
namespace FileTarget {

// The regular file a write to the path lands on: the path itself when nothing
// is there or a regular file is; the file a symbolic link leads to. Throws
// std::runtime_error for anything else at the target (a folder, a device, a
// pipe, a socket), and for the live database and its companion files.
QString resolve(const QString &path, const QString &liveDatabasePath);

// True when both paths name the same existing file (same device and inode),
// whatever the links and spellings on the way.
bool isSameFile(const QString &first, const QString &second);

// Replaces the target with the bytes as a whole: a failed write (a full disk)
// leaves the old file and throws std::runtime_error.
void writeBytes(const QString &target, const QByteArray &bytes);

// Moves a finished file onto the target, replacing it in one step where both
// are on one file system, else copying it as writeBytes does. The source is
// gone afterwards, also after a failure.
void publish(const QString &source, const QString &target);

} // namespace FileTarget
