/*
 * Builds the names of backup files from a start time and reads kind and time back out of a name.
 * The kinds are told apart by the ending alone, so a name ending in ".db.temp" does not count as a
 * finished ".db" copy.
 */
#include "sync/backup_file_names.h"

#include "cards/time_texts.h"

#include <QRegularExpression>

namespace {
const QString prefix = QStringLiteral("vintrel_");
const QString backupSuffix = QStringLiteral(".db");
const QString temporarySuffix = QStringLiteral(".db.temp");
} // namespace

QString BackupFileNames::temporaryName(const QDateTime &started)
{
    return prefix + timestampString(started) + temporarySuffix;
}

QString BackupFileNames::finalName(const QDateTime &started, bool forRestore)
{
    return prefix + timestampString(started) +
           (forRestore ? QStringLiteral("_restore") : QString()) + backupSuffix;
}

bool BackupFileNames::isTemporary(const QString &name)
{
    return name.endsWith(temporarySuffix);
}

bool BackupFileNames::isBackup(const QString &name)
{
    return name.endsWith(backupSuffix);
}

bool BackupFileNames::isRestoreCopy(const QString &name)
{
    return name.contains(QLatin1String("restore"));
}

std::optional<QDateTime> BackupFileNames::extractDatetimeFromFilename(const QString &name)
{
    static const QRegularExpression twelveDigits(QStringLiteral("[0-9]{12}"));
    const QRegularExpressionMatch match = twelveDigits.match(name);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // The "20" makes the year four digits, since Qt by default reads "yy" as 19xx:
    // "vintrel_240229235959.db" gives "20240229235959", 29 February 2024, 23:59:59. Twelve digits
    // that form no date, such as month 13, end in nullopt below.
    const QDateTime time = QDateTime::fromString(QStringLiteral("20") + match.captured(),
                                                 QStringLiteral("yyyyMMddHHmmss"));
    if (!time.isValid()) {
        return std::nullopt;
    }
    return time;
}
