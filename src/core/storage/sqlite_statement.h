#pragma once

#include "storage/sql_value.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement. Owns the handle unless it is borrowed from a cache,
// in which case it is only reset when released.
class SqliteStatement {
public:
    SqliteStatement(sqlite3 *db, sqlite3_stmt *handle, bool owned);
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    ~SqliteStatement();

    void bind(int index, const SqlValue &value);
    void bindAll(const SqlValues &values, int firstIndex = 1);
    // Next row: true while a row is available; throws DatabaseError on failure.
    bool step();
    // Runs a statement that returns no rows.
    void run();

    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(QStringView name) const; // -1 when absent
    int columnIndex(QLatin1StringView name) const;
    bool isNull(int column) const;
    QString text(int column) const;
    // The UTF-8 bytes of a text column, valid until the next step.
    QByteArrayView bytes(int column) const;
    qint64 integer(int column) const;
    sqlite3_stmt *handle() const { return m_handle; }

private:
    [[noreturn]] void fail(int code) const;

    sqlite3 *m_db;
    sqlite3_stmt *m_handle;
    bool m_owned;
    const QStringList &columnNames() const;

    mutable QStringList m_columnNames;
};
