/*
 * Owns one SQLite connection, opened on demand, and tells listeners which tables changed. A write
 * is followed by announce, which takes the row changes recorded by the connection and adds them to
 * the open transaction's set, or to the pending set when there is none. A commit moves the first
 * set into the second, and a rollback drops it. The first change queued posts one flush, which
 * passes the merged changes to the watchers of the touched tables. Since query and execute go
 * through connection(), a statement after close() opens the file again.
 */
#include "storage/my_database.h"

#include "storage/database_file.h"
#include "storage/row_writer.h"
#include "storage/schema_migrator.h"
#include "storage/sqlite_connection.h"
#include "storage/table_schema.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

MyDatabase::MyDatabase(const QString &path, QObject *parent) : QObject(parent), m_path(path) {}

// Subscriptions may outlive the database. They share this flag and, once it is false, leave the
// destroyed watcher map alone.
MyDatabase::~MyDatabase()
{
    *m_alive = false;
}

MyDatabase &MyDatabase::instance()
{
    static MyDatabase *shared = [] {
        // Closed with the application object: a database in WAL mode folds its
        // "-wal" back in when its last connection closes.
        qAddPostRoutine([] { instance().close(); });
        return new MyDatabase();
    }();
    return *shared;
}

QString MyDatabase::path() const
{
    return m_path.isEmpty() ? DatabaseFile::path() : m_path;
}

void MyDatabase::close()
{
    m_connection.reset();
}

SqliteConnection &MyDatabase::connection()
{
    if (!m_connection) {
        // The member is set only after migration, so a throw leaves it null and the next call
        // starts over. Rows touched by migrating are discarded here, or the first announcement
        // would carry them.
        auto connection = std::make_unique<SqliteConnection>(path());
        SchemaMigrator::migrate(*connection);
        connection->takeRowChanges();
        m_connection = std::move(connection);
        m_seenDataVersion = dataVersion();
    }
    return *m_connection;
}

void MyDatabase::beginTransaction()
{
    // Immediate: the write lock is taken (or waited for) up front, so a
    // transaction never fails half-way because another process began writing.
    connection().execute(QStringLiteral("BEGIN IMMEDIATE"));
    m_transactionDepth = 1;
    m_transactionChanges = ChangeSet();
}

void MyDatabase::commitTransaction()
{
    // When COMMIT throws, the depth and the collected changes are still in place, and
    // transaction() goes on to roll back.
    connection().execute(QStringLiteral("COMMIT"));
    m_transactionDepth = 0;
    queue(std::exchange(m_transactionChanges, ChangeSet()));
}

void MyDatabase::rollbackTransaction()
{
    m_transactionDepth = 0;
    m_transactionChanges = ChangeSet();
    if (m_connection) {
        try {
            m_connection->execute(QStringLiteral("ROLLBACK"));
        } catch (const std::exception &) {
            // SQLite already rolled back on its own (for example after a full disk).
        }
        // Forgets the rows of the undone writes, which the next announcement would otherwise
        // report.
        m_connection->takeRowChanges();
    }
}

void MyDatabase::announce(const TableSet &tables)
{
    ++m_announcements;
    ChangeSet changes;
    changes.tables = tables;
    if (m_connection) {
        changes.rows = m_connection->takeRowChanges();
    }
    if (m_transactionDepth > 0) {
        m_transactionChanges.merge(changes);
    } else {
        queue(changes);
    }
}

void MyDatabase::announceReplaced(const TableSet &tables)
{
    ++m_announcements;
    ChangeSet changes;
    changes.tables = tables;
    changes.detailed = false;
    if (m_connection) {
        m_connection->takeRowChanges();
    }
    queue(changes);
}

bool MyDatabase::refreshIfChangedOutside()
{
    if (!m_connection || inTransaction()) {
        return false; // nothing read yet, or mid-write: the next look sees it
    }
    const qint64 version = dataVersion();
    if (version == m_seenDataVersion) {
        return false;
    }
    m_seenDataVersion = version;
    announceReplaced(everyTable());
    return true;
}

TableSet MyDatabase::everyTable()
{
    TableSet names;
    for (const TableSpec &table : Schema::tables()) {
        names.insert(table.name);
    }
    return names;
}

qint64 MyDatabase::dataVersion()
{
    SqliteStatement statement = m_connection->prepare(QStringLiteral("PRAGMA data_version"));
    return statement.step() ? statement.integer(0) : 0;
}

void MyDatabase::queue(const ChangeSet &changes)
{
    if (changes.isEmpty()) {
        return;
    }
    m_pendingChanges.merge(changes);
    if (m_flushScheduled) {
        return;
    }
    m_flushScheduled = true;
    QMetaObject::invokeMethod(this, &MyDatabase::flushAnnouncements, Qt::QueuedConnection);
}

void MyDatabase::flushAnnouncements()
{
    // Cleared before listeners run, so that a write made by a listener posts another flush.
    m_flushScheduled = false;
    if (m_pendingChanges.isEmpty()) {
        return;
    }
    const ChangeSet changes = std::exchange(m_pendingChanges, ChangeSet());
    QList<quint64> ids;
    for (const auto &[id, watcher] : m_watchers) {
        if (changes.touches(watcher.tables)) {
            ids.append(id);
        }
    }
    // Each id is looked up again because an earlier listener may have ended that subscription. The
    // listener is copied so that it survives erasing its own entry while it runs.
    for (quint64 id : ids) {
        const auto found = m_watchers.find(id);
        if (found != m_watchers.end()) {
            const ChangeListener listener = found->second.listener;
            listener(changes);
        }
    }
}

Subscription MyDatabase::addWatcher(const TableSet &tables, ChangeListener listener)
{
    const quint64 id = m_nextWatcherId++;
    m_watchers.emplace(id, Watcher{tables, std::move(listener)});
    return Subscription([this, id, alive = m_alive] {
        if (*alive) {
            m_watchers.erase(id);
        }
    });
}

void MyDatabase::query(const QString &sql, const SqlValues &parameters,
                       const std::function<void(const SqliteStatement &)> &onRow)
{
    SqliteStatement statement = connection().prepare(sql);
    statement.bindAll(parameters);
    while (statement.step()) {
        onRow(statement);
    }
}

int MyDatabase::execute(const QString &sql, const SqlValues &parameters)
{
    SqliteStatement statement = connection().prepare(sql);
    statement.bindAll(parameters);
    statement.run();
    return connection().changes();
}
