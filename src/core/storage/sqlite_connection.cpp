/*
 * Opens a database file, hands out prepared statements from a cache keyed by their SQL text, and
 * collects the ids of rows that writes touch. Statements with results or parameters go through
 * prepare(), plain SQL through execute(); a failure in either ends in failOn(), which throws
 * DatabaseError. SQLite reports row writes to onUpdate(), which fills m_rowChanges until
 * takeRowChanges() empties it. Statements borrow raw handles, so they must be released before the
 * connection is destroyed.
 */
#include "storage/sqlite_connection.h"

#include "storage/database_error.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace {
// How long a statement waits for another process's write to finish.
constexpr int busyTimeoutMs = 5000;

// Why a database file could not be opened, naming it.
QString openFailure(const QString &path, const QString &reason)
{
    // Catches a parent path that is a plain file: for /data/x/cards.db with /data/x a file, the
    // message names /data/x as the cause.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (folder.exists() && !folder.isDir()) {
        return QStringLiteral("Cannot open the database %1: %2 is a file, not a folder")
            .arg(path, folder.filePath());
    }
    return QStringLiteral("Cannot open the database %1: %2").arg(path, reason);
}

// Reads the code and message of the latest failure from the connection, so no other SQLite call on
// it may come in between.
[[noreturn]] void failOn(sqlite3 *db, int code)
{
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    const QString message =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    throw DatabaseError(extended, message);
}
} // namespace

SqliteConnection::SqliteConnection(const QString &path) : m_path(path)
{
    // A connection is used by one thread at a time (a worker opens its own,
    // or hands the connection's results over when done), so SQLite need not
    // lock it on every call.
    const int code =
        sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        // Built before the close because the message belongs to the handle. A failed open can
        // still leave a handle to close, and the destructor does not run when the constructor
        // throws.
        const DatabaseError error(m_db ? sqlite3_extended_errcode(m_db) : code,
                                  openFailure(path, m_db
                                                        ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                                        : QString::fromUtf8(sqlite3_errstr(code))));
        sqlite3_close(m_db);
        throw error;
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Other processes (the command-line tool, a second window) write too:
    // wait for their turn instead of failing with "database is locked".
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    sqlite3_update_hook(m_db, &SqliteConnection::onUpdate, this);
}

SqliteConnection::~SqliteConnection()
{
    // sqlite3_close refuses with SQLITE_BUSY while statements remain, so the cache is finalized
    // first.
    for (sqlite3_stmt *statement : std::as_const(m_cache)) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(m_db);
}

sqlite3_stmt *SqliteConnection::compile(const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    const int code = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) {
        failOn(m_db, code);
    }
    return statement;
}

SqliteStatement SqliteConnection::prepare(const QString &sql)
{
    sqlite3_stmt *cached = m_cache.value(sql);
    if (!cached) {
        cached = compile(sql);
        m_cache.insert(sql, cached);
    } else if (sqlite3_stmt_busy(cached)) {
        // Sharing the busy handle would disturb the outer caller's loop. The extra one is owned by
        // its wrapper, which finalizes it, and never enters the cache.
        return SqliteStatement(m_db, compile(sql), true);
    }
    return SqliteStatement(m_db, cached, false);
}

void SqliteConnection::execute(const QString &sql)
{
    char *error = nullptr;
    const int code = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    sqlite3_free(error);
    if (code != SQLITE_OK) {
        failOn(m_db, code);
    }
}

qint64 SqliteConnection::userVersion()
{
    // A new file reads as 0, which the migrator takes as a database still to be created.
    SqliteStatement statement = prepare(QStringLiteral("PRAGMA user_version;"));
    return statement.step() ? statement.integer(0) : 0;
}

void SqliteConnection::setUserVersion(int version)
{
    execute(QStringLiteral("PRAGMA user_version = %1;").arg(version));
}

bool SqliteConnection::isReadOnly() const
{
    return sqlite3_db_readonly(m_db, "main") == 1;
}

int SqliteConnection::changes() const
{
    return sqlite3_changes(m_db);
}

int SqliteConnection::variableLimit() const
{
    return sqlite3_limit(m_db, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
}

QHash<QString, TableRowChanges> SqliteConnection::takeRowChanges()
{
    return std::exchange(m_rowChanges, {});
}

void SqliteConnection::onUpdate(void *self, int operation, const char *, const char *table,
                                long long rowId)
{
    auto *connection = static_cast<SqliteConnection *>(self);
    TableRowChanges &changes = connection->m_rowChanges[QString::fromUtf8(table)];
    // The last operation on a row id decides its set: insert 7, then delete 7, leaves 7 in deleted
    // only.
    if (operation == SQLITE_DELETE) {
        changes.written.remove(rowId);
        changes.deleted.insert(rowId);
    } else {
        changes.deleted.remove(rowId);
        changes.written.insert(rowId);
    }
}
