#include "storage/database_service.h"

#include "platform/feature_toggle.h"
#include "storage/app_paths.h"
#include "storage/backup_candidate.h"
#include "storage/backup_exceptions.h"
#include "storage/database_copy.h"
#include "storage/database_file.h"
#include "storage/file_target.h"
#include "storage/my_database.h"
#include "storage/sqlite_connection.h"
#include "storage/table_schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <stdexcept>

namespace {
void print(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

bool storagePermissionGranted()
{
    return FeatureToggle::isDesktop() || FeatureToggle::isMobile();
}

// The candidate, or none when the file is refused (the reason printed). A
// failure of the machine while checking (a full disk) is no verdict on the
// file: it propagates.
std::unique_ptr<BackupCandidate> validCandidate(const QString &path)
{
    try {
        std::unique_ptr<BackupCandidate> candidate = BackupCandidate::fromFile(path);
        candidate->validate();
        return candidate;
    } catch (const InvalidBackupException &error) {
        print(path + QStringLiteral(" is not valid database, ") + QString::fromUtf8(error.what()));
        return nullptr;
    }
}

TableSet replacedTables()
{
    return {Tables::keloCardRows, Tables::projectRows, Tables::tagRows, Tables::edgeRows,
            Tables::keloCardProjectRows};
}

// Puts the validated candidate's content into the live database and tells
// every watched list.
void replaceLiveDatabase(BackupCandidate &candidate)
{
    MyDatabase &live = MyDatabase::instance();
    DatabaseCopy::copy(candidate.connection().handle(), live.connection().handle());
    live.announceReplaced(replacedTables());
}

// A new hidden file beside the target, removed again unless it is moved onto
// the target: there the move replaces the target in one step, and a data
// folder that cannot be written to is no obstacle to a backup.
std::unique_ptr<QTemporaryFile> fileBeside(const QString &target)
{
    const QFileInfo info(target);
    auto file = std::make_unique<QTemporaryFile>(
        info.dir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".XXXXXX")));
    if (!file->open()) {
        throw std::runtime_error(
            QStringLiteral("Cannot write %1: %2").arg(target, file->errorString()).toStdString());
    }
    file->close();
    return file;
}

// A consistent snapshot of the open database at the path, which must not be
// the live database (livePath) or one of its companion files.
void snapshotTo(sqlite3 *source, const QString &livePath, const QString &path)
{
    const QString target = FileTarget::resolve(path, livePath);
    const std::unique_ptr<QTemporaryFile> work = fileBeside(target);
    const QString snapshot = work->fileName();
    {
        SqliteConnection destination(snapshot);
        DatabaseCopy::copy(source, destination.handle());
        // A snapshot of a WAL database says so in its header; a backup file
        // stands alone, without a "-wal" beside it.
        destination.execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    FileTarget::publish(snapshot, target);
}
} // namespace

QString DatabaseService::getDatabaseFilePath()
{
    return DatabaseFile::path();
}

std::unique_ptr<MyDatabase> DatabaseService::constructDb(const QString &path)
{
    return std::make_unique<MyDatabase>(path);
}

bool DatabaseService::testBackupToSelf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        print(path + QStringLiteral(" is not valid database, ") + file.errorString());
        return true;
    }
    if (file.size() == 0 && file.read(1).isEmpty()) {
        print(path + QStringLiteral(" is empty. Probably by share to self"));
        return true;
    }
    return false;
}

bool DatabaseService::testValidDatabaseFile(const QString &path)
{
    if (testBackupToSelf(path)) {
        return false;
    }
    try {
        return validCandidate(path) != nullptr;
    } catch (const NewerBackupException &) {
        return false;
    }
}

namespace {
// The validated candidate, or none when the file is refused (or, on a phone,
// the storage permission). Throws BackupToSelfException for an empty or
// unreadable file.
std::unique_ptr<BackupCandidate> acceptedCandidate(const QString &givenPath)
{
    QString path = givenPath;
    if (FeatureToggle::isApple() && FeatureToggle::isMobile()) {
        if (path.startsWith(QLatin1String("file://"))) {
            path = path.mid(7);
        }
        print(QStringLiteral("Ios shared file path ") + path);
    }
    if (!storagePermissionGranted()) {
        return nullptr;
    }
    if (DatabaseService::testBackupToSelf(path)) {
        throw BackupToSelfException();
    }
    return validCandidate(path);
}
} // namespace

bool DatabaseService::replaceDatabase(const QString &path)
{
    const std::unique_ptr<BackupCandidate> candidate = acceptedCandidate(path);
    if (!candidate) {
        return false;
    }
    replaceLiveDatabase(*candidate);
    return true;
}

bool DatabaseService::replaceDatabaseFile(const QString &livePath, const QString &path)
{
    const std::unique_ptr<BackupCandidate> candidate = acceptedCandidate(path);
    if (!candidate) {
        return false;
    }
    SqliteConnection live(livePath);
    DatabaseCopy::copy(candidate->connection().handle(), live.handle());
    return true;
}

void DatabaseService::announceReplacement()
{
    MyDatabase::instance().announceReplaced(replacedTables());
}

void DatabaseService::replaceDatabaseFileByBytes(const QString &livePath, const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        throw InvalidBackupException();
    }
    const std::unique_ptr<BackupCandidate> candidate = BackupCandidate::fromBytes(bytes);
    candidate->validate();
    SqliteConnection live(livePath);
    DatabaseCopy::copy(candidate->connection().handle(), live.handle());
}

void DatabaseService::copyDatabaseTo(const QString &path)
{
    MyDatabase &live = MyDatabase::instance();
    snapshotTo(live.connection().handle(), live.path(), path);
}

void DatabaseService::copyDatabaseFileTo(const QString &livePath, const QString &path)
{
    const SqliteConnection live(livePath);
    snapshotTo(live.handle(), livePath, path);
}

QString DatabaseService::copyDatabaseToTempDir(const QString &fileName)
{
    const QString path = QDir(AppPaths::tempDirectory()).filePath(fileName);
    copyDatabaseTo(path);
    return path;
}
