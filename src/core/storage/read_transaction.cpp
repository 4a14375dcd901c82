#include "storage/read_transaction.h"

#include "storage/sqlite_connection.h"

#include <sqlite3.h>

namespace {
// Any read of the file takes the read lock; the schema's version is the
// smallest.
void takeReadLock(SqliteConnection &connection)
{
    connection.prepare(QStringLiteral("PRAGMA schema_version")).run();
}
} // namespace

ReadTransaction::ReadTransaction(SqliteConnection &connection) : m_connection(connection)
{
    if (sqlite3_get_autocommit(connection.handle())) {
        connection.execute(QStringLiteral("BEGIN"));
        m_began = true;
    }
    try {
        takeReadLock(connection);
    } catch (...) {
        end();
        throw;
    }
}

ReadTransaction::~ReadTransaction()
{
    end();
}

void ReadTransaction::end() noexcept
{
    if (!m_began) {
        return;
    }
    try {
        m_connection.execute(QStringLiteral("COMMIT"));
    } catch (const std::exception &) {
        // Nothing was written; SQLite ends the transaction with the connection.
    }
}

QString ReadTransaction::fileSharingThisState()
{
    sqlite3 *db = m_connection.handle();
    if (sqlite3_txn_state(db, "main") != SQLITE_TXN_READ) {
        return {};
    }
    SqliteStatement mode = m_connection.prepare(QStringLiteral("PRAGMA journal_mode"));
    if (!mode.step() || mode.text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
        return {};
    }
    // Another file may have taken the name of the one open here.
    int moved = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved) {
        return {};
    }
    // Empty for a database in memory or in a temporary file.
    return QString::fromUtf8(sqlite3_db_filename(db, "main"));
}

void ReadTransaction::join(SqliteConnection &other)
{
    sqlite3_busy_timeout(other.handle(), 0);
    other.execute(QStringLiteral("BEGIN"));
    takeReadLock(other);
}
