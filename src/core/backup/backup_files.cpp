/*
 * Names backup files by time and puts finished bytes into the temporary directory. Both name
 * functions share one helper and differ only in the extension. The writer checks the name, then
 * the directory, and hands the path to FileTarget last, so each of its own refusals comes before
 * any byte is written.
 */
#include "backup/backup_files.h"

#include "backup/plain_file_name.h"
#include "cards/time_texts.h"
#include "storage/app_paths.h"
#include "storage/file_target.h"

#include <QDir>
#include <stdexcept>

namespace {
QString timestampedName(const QDateTime &time, QLatin1String extension)
{
    return QLatin1String("vintrel_") + timestampString(time) + extension;
}

[[noreturn]] void throwWriteError(const QString &path, const QString &reason)
{
    throw std::runtime_error(QStringLiteral("Cannot write %1: %2")
                                 .arg(QDir::toNativeSeparators(path), reason)
                                 .toStdString());
}
} // namespace

QString backupFileName(const QDateTime &time)
{
    return timestampedName(time, QLatin1String(".db"));
}

QString markdownArchiveName(const QDateTime &time)
{
    return timestampedName(time, QLatin1String(".zip"));
}

QString writeBytesToTemp(const QString &name, const QByteArray &bytes)
{
    if (!isPlainFileName(name)) {
        throw std::invalid_argument("Not a plain file name: \"" + name.toStdString() + "\"");
    }
    const QString temporary = AppPaths::tempDirectory();
    if (temporary.isEmpty()) {
        // An empty path would mean the working directory.
        throwWriteError(name, QStringLiteral("the temporary directory does not exist"));
    }
    const QDir directory(temporary);
    const QString path = directory.absoluteFilePath(name);
    // mkpath also succeeds when the directory already exists, so only a real failure to create it
    // ends here.
    if (!directory.mkpath(QStringLiteral("."))) {
        throwWriteError(path, QStringLiteral("the temporary directory cannot be created"));
    }
    FileTarget::writeBytes(path, bytes);
    return path;
}
