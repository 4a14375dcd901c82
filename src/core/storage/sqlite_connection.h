#pragma once

#include "storage/row_changes.h"
#include "storage/sqlite_statement.h"

#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One open SQLite database file. Keeps prepared statements for reuse and
// records the rows every statement writes (through the update hook). Not for
// use by two threads at once: each thread opens its own.
class SqliteConnection {
public:
    explicit SqliteConnection(const QString &path);
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;
    ~SqliteConnection();

    // A statement from the cache (reset when released); a fresh one when the
    // cached statement is still being stepped by an outer caller.
    SqliteStatement prepare(const QString &sql);
    void execute(const QString &sql);
    qint64 userVersion();
    void setUserVersion(int version);
    bool isReadOnly() const;
    // Rows changed by the last statement.
    int changes() const;
    // How many parameters one statement may have.
    int variableLimit() const;

    // Rows written since the last call.
    QHash<QString, TableRowChanges> takeRowChanges();

    sqlite3 *handle() const { return m_db; }
    const QString &path() const { return m_path; }

private:
    static void onUpdate(void *self, int operation, const char *database, const char *table,
                         long long rowId);
    sqlite3_stmt *compile(const QString &sql);

    QString m_path;
    sqlite3 *m_db = nullptr;
    QHash<QString, sqlite3_stmt *> m_cache;
    QHash<QString, TableRowChanges> m_rowChanges;
};
