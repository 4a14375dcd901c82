/*
 * Wraps one SQLite statement handle from binding to release: bind values, step through the rows,
 * read columns of the current row. Failures in binding and stepping go through fail(), which
 * throws DatabaseError. On destruction an owned handle is finalized, while a borrowed one is reset
 * for the next user of the cache. Parameters count from 1, columns from 0.
 */
#include "storage/sqlite_statement.h"

#include "storage/database_error.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(sqlite3 *db, sqlite3_stmt *handle, bool owned)
    : m_db(db), m_handle(handle), m_owned(owned)
{
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_db(other.m_db), m_handle(other.m_handle), m_owned(other.m_owned),
      m_columnNames(std::move(other.m_columnNames))
{
    // Makes the destructor of the moved-from object do nothing; otherwise both objects would
    // release the same handle.
    other.m_handle = nullptr;
}

SqliteStatement::~SqliteStatement()
{
    if (!m_handle) {
        return;
    }
    if (m_owned) {
        sqlite3_finalize(m_handle);
    } else {
        sqlite3_reset(m_handle);
        // A reset keeps the bound values, so without this the next borrower would inherit
        // parameters it did not set.
        sqlite3_clear_bindings(m_handle);
    }
}

void SqliteStatement::bind(int index, const SqlValue &value)
{
    int code = SQLITE_OK;
    if (std::holds_alternative<std::nullptr_t>(value)) {
        code = sqlite3_bind_null(m_handle, index);
    } else if (const auto *number = std::get_if<qint64>(&value)) {
        code = sqlite3_bind_int64(m_handle, index, *number);
    } else {
        const QByteArray utf8 = std::get<QString>(value).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is gone when
        // this block ends.
        code = sqlite3_bind_text(m_handle, index, utf8.constData(), int(utf8.size()),
                                 SQLITE_TRANSIENT);
    }
    if (code != SQLITE_OK) {
        fail(code);
    }
}

void SqliteStatement::bindAll(const SqlValues &values, int firstIndex)
{
    // Two values with firstIndex 3 fill parameters 3 and 4.
    for (int i = 0; i < values.size(); ++i) {
        bind(firstIndex + i, values[i]);
    }
}

bool SqliteStatement::step()
{
    const int code = sqlite3_step(m_handle);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    fail(code);
}

void SqliteStatement::run()
{
    while (step()) {
    }
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_handle);
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_handle, column));
}

const QStringList &SqliteStatement::columnNames() const
{
    // Filled on the first lookup and kept for this wrapper's lifetime, so reading many rows by
    // name fetches the names once.
    if (m_columnNames.isEmpty()) {
        for (int i = 0; i < columnCount(); ++i) {
            m_columnNames.append(columnName(i));
        }
    }
    return m_columnNames;
}

// Statements have few columns: a scan beats hashing and allocates nothing.
int SqliteStatement::columnIndex(QStringView name) const
{
    return int(columnNames().indexOf(name));
}

int SqliteStatement::columnIndex(QLatin1StringView name) const
{
    return int(columnNames().indexOf(name));
}

bool SqliteStatement::isNull(int column) const
{
    // Ask before text() or bytes() on the same column: their conversion can make the reported type
    // meaningless.
    return sqlite3_column_type(m_handle, column) == SQLITE_NULL;
}

QString SqliteStatement::text(int column) const
{
    // The text call comes first because it may convert the value, and the byte count must describe
    // the converted form. NULL gives a null pointer with 0 bytes, hence a null QString.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_handle, column));
    const int bytes = sqlite3_column_bytes(m_handle, column);
    QString text = QString::fromUtf8(data, bytes);
    // Decoding keeps room for one UTF-16 unit per byte; a text with
    // characters of several bytes gives the rest back (kept by the thousand
    // in the list of all cards).
    if (text.size() < bytes) {
        // For example, 100 two-byte characters take 200 bytes but decode to 100 units, so half the
        // room is returned.
        text.squeeze();
    }
    return text;
}

QByteArrayView SqliteStatement::bytes(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_handle, column));
    return QByteArrayView(data, sqlite3_column_bytes(m_handle, column));
}

qint64 SqliteStatement::integer(int column) const
{
    // NULL reads as 0; only isNull() tells the two apart.
    return sqlite3_column_int64(m_handle, column);
}

void SqliteStatement::fail(int code) const
{
    const int extended = m_db ? sqlite3_extended_errcode(m_db) : code;
    const QString message =
        m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
    throw DatabaseError(extended, message);
}
