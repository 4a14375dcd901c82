#include "storage/backup_candidate.h"

#include "storage/backup_exceptions.h"
#include "storage/database_error.h"
#include "storage/schema_migrator.h"
#include "storage/table_schema.h"

#include <QFile>
#include <QSet>
#include <sqlite3.h>
#include <stdexcept>

namespace {
// The files SQLite keeps beside a database and reads as part of it.
const QStringList companionSuffixes = {QString(), QStringLiteral("-wal"),
                                       QStringLiteral("-journal")};

void copyFile(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.copy(to)) {
        throw std::runtime_error(
            QStringLiteral("Cannot copy %1: %2").arg(from, source.errorString()).toStdString());
    }
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        throw std::runtime_error(
            QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()).toStdString());
    }
}

QStringList textColumn(SqliteConnection &connection, const QString &sql)
{
    QStringList values;
    SqliteStatement statement = connection.prepare(sql);
    while (statement.step()) {
        values << statement.text(0);
    }
    return values;
}

bool hasTable(SqliteConnection &connection, const QString &name)
{
    return textColumn(connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                 "'table' AND name = '%1'")
                                      .arg(name))
               .size() == 1;
}

// SQLite's answers about the machine (space, memory, permissions, a lock)
// rather than about the offered file: they say nothing against the backup.
bool isEnvironmentFailure(const DatabaseError &error)
{
    switch (error.primaryCode()) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_CANTOPEN:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_INTERRUPT:
    case SQLITE_NOLFS:
        return true;
    default:
        return false;
    }
}

// A failure of SQLite on the private copy: a refusal of the file, unless the
// machine is to blame.
[[noreturn]] void rethrowAsRefusal(const DatabaseError &error)
{
    if (isEnvironmentFailure(error)) {
        throw error;
    }
    throw InvalidBackupException();
}

bool passesIntegrityCheck(SqliteConnection &connection)
{
    return textColumn(connection, QStringLiteral("PRAGMA integrity_check")) ==
           QStringList{QStringLiteral("ok")};
}

bool hasWholeSchema(SqliteConnection &connection)
{
    const QStringList names =
        textColumn(connection, QStringLiteral("SELECT name FROM sqlite_master"));
    const QSet<QString> present(names.cbegin(), names.cend());
    for (const SchemaEntity &entity : Schema::creationOrder()) {
        if (!present.contains(entity.name)) {
            return false;
        }
    }
    for (const TableSpec &table : Schema::tables()) {
        const QStringList columns = textColumn(
            connection, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table.name));
        for (const ColumnSpec &column : table.columns) {
            if (!columns.contains(column.name)) {
                return false;
            }
        }
    }
    return true;
}

// The schema has no triggers: one in an offered file is somebody else's code,
// which would run on the application's own writes (deleting cards past the
// trash, say). The cards are taken, the triggers are not.
void dropTriggers(SqliteConnection &connection)
{
    const QStringList triggers =
        textColumn(connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                              "'trigger'"));
    for (QString name : triggers) {
        connection.execute(QStringLiteral("DROP TRIGGER \"%1\"")
                               .arg(name.replace(QLatin1Char('"'), QStringLiteral("\"\""))));
    }
}
} // namespace

BackupCandidate::BackupCandidate() : m_folder(QStringLiteral("vintrel-candidate")) {}

QString BackupCandidate::copyPath() const
{
    return m_folder.filePath(QStringLiteral("candidate.db"));
}

std::unique_ptr<BackupCandidate> BackupCandidate::fromFile(const QString &path)
{
    std::unique_ptr<BackupCandidate> candidate(new BackupCandidate());
    for (const QString &suffix : companionSuffixes) {
        if (suffix.isEmpty() || QFile::exists(path + suffix)) {
            copyFile(path + suffix, candidate->copyPath() + suffix);
        }
    }
    candidate->open();
    return candidate;
}

std::unique_ptr<BackupCandidate> BackupCandidate::fromBytes(const QByteArray &bytes)
{
    std::unique_ptr<BackupCandidate> candidate(new BackupCandidate());
    writeFile(candidate->copyPath(), bytes);
    candidate->open();
    return candidate;
}

void BackupCandidate::open()
{
    try {
        m_connection = std::make_unique<SqliteConnection>(copyPath());
    } catch (const DatabaseError &error) {
        rethrowAsRefusal(error);
    }
}

void BackupCandidate::validate()
{
    SqliteConnection &copy = connection();
    try {
        // Reading the mode is the first read of the file: "file is not a
        // database" shows here. Leaving WAL mode folds the "-wal" in.
        copy.execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
        if (!passesIntegrityCheck(copy) || !hasTable(copy, Tables::keloCardRows)) {
            throw InvalidBackupException();
        }
        if (copy.userVersion() > Schema::version) {
            throw NewerBackupException();
        }
        SchemaMigrator::migrate(copy);
        if (!hasWholeSchema(copy)) {
            throw InvalidBackupException();
        }
        dropTriggers(copy);
    } catch (const DatabaseError &error) {
        rethrowAsRefusal(error);
    }
}
