#include "storage/database_service.h"

#include "platform/feature_toggle.h"
#include "storage/app_paths.h"
#include "storage/backup_to_self_exception.h"
#include "storage/database_copy.h"
#include "storage/database_error.h"
#include "storage/database_file.h"
#include "storage/my_database.h"
#include "storage/sqlite_connection.h"
#include "storage/table_schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {
void print(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

std::optional<QByteArray> readWholeFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        throw std::runtime_error(
            QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()).toStdString());
    }
}

// A candidate copied into a private folder and opened there, so the check and
// the upgrade never touch the user's file.
class Candidate {
public:
    explicit Candidate(const QByteArray &bytes)
        : m_folder(
              QDir(AppPaths::tempDirectory()).filePath(QStringLiteral("vintrel-candidate-XXXXXX")))
    {
        if (!m_folder.isValid()) {
            throw std::runtime_error("Cannot create a temporary folder for the backup check");
        }
        const QString path = m_folder.filePath(QStringLiteral("candidate.db"));
        writeWholeFile(path, bytes);
        m_database = DatabaseService::constructDb(path);
    }

    // Runs the probe query, which opens the copy and creates or upgrades its schema.
    bool isValid(const QString &shownPath)
    {
        try {
            m_database->listTagsByName({QStringLiteral("test_database_valid")});
            return true;
        } catch (const DatabaseError &) {
            return false;
        } catch (const std::exception &error) {
            print(shownPath + QStringLiteral(" is not valid database, ") +
                  QString::fromUtf8(error.what()));
            return false;
        }
    }

    MyDatabase &database() { return *m_database; }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<MyDatabase> m_database;
};

bool isEmptyCandidate(const QString &path, const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        print(path + QStringLiteral(" is empty. Probably by share to self"));
        return true;
    }
    return false;
}

bool storagePermissionGranted()
{
    return FeatureToggle::isDesktop() || FeatureToggle::isMobile();
}

// Puts the validated candidate's content into the live database and tells
// every watched list.
void replaceLiveDatabase(Candidate &candidate)
{
    MyDatabase &live = MyDatabase::instance();
    DatabaseCopy::copy(candidate.database().connection().handle(), live.connection().handle());
    live.announceReplaced({Tables::keloCardRows, Tables::projectRows, Tables::tagRows,
                           Tables::edgeRows, Tables::keloCardProjectRows});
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
    QString error;
    const std::optional<QByteArray> bytes = readWholeFile(path, &error);
    if (!bytes) {
        print(path + QStringLiteral(" is not valid database, ") + error);
        return true;
    }
    return isEmptyCandidate(path, *bytes);
}

bool DatabaseService::testValidDatabaseFile(const QString &path)
{
    QString error;
    const std::optional<QByteArray> bytes = readWholeFile(path, &error);
    if (!bytes) {
        print(path + QStringLiteral(" is not valid database, ") + error);
        return false;
    }
    if (isEmptyCandidate(path, *bytes)) {
        return false;
    }
    Candidate candidate(*bytes);
    return candidate.isValid(path);
}

bool DatabaseService::replaceDatabase(const QString &givenPath)
{
    QString path = givenPath;
    if (FeatureToggle::isApple() && FeatureToggle::isMobile()) {
        if (path.startsWith(QLatin1String("file://"))) {
            path = path.mid(7);
        }
        print(QStringLiteral("Ios shared file path ") + path);
    }
    if (!storagePermissionGranted()) {
        return false;
    }
    if (testBackupToSelf(path)) {
        throw BackupToSelfException();
    }
    QString error;
    const std::optional<QByteArray> bytes = readWholeFile(path, &error);
    if (!bytes) {
        throw BackupToSelfException();
    }
    Candidate candidate(*bytes);
    if (!candidate.isValid(path)) {
        return false;
    }
    replaceLiveDatabase(candidate);
    return true;
}

void DatabaseService::replaceDatabaseByBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        throw InvalidBackupException();
    }
    Candidate candidate(bytes);
    if (!candidate.isValid(QStringLiteral("downloaded backup"))) {
        throw InvalidBackupException();
    }
    replaceLiveDatabase(candidate);
}

void DatabaseService::copyDatabaseTo(const QString &path)
{
    MyDatabase &live = MyDatabase::instance();
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(live.path()).absoluteFilePath()) {
        throw std::runtime_error("A backup cannot replace the database it copies");
    }
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    {
        SqliteConnection destination(partial);
        DatabaseCopy::copy(live.connection().handle(), destination.handle());
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw std::runtime_error(QStringLiteral("Cannot write %1").arg(path).toStdString());
    }
}

QString DatabaseService::copyDatabaseToTempDir(const QString &fileName)
{
    const QString path = QDir(AppPaths::tempDirectory()).filePath(fileName);
    copyDatabaseTo(path);
    return path;
}
