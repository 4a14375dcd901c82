#pragma once

#include <QString>

class SqliteConnection;

// Reads of one state of the database file, from construction to destruction:
// begins a transaction unless the connection is in one already, and takes the
// read lock at once.
class ReadTransaction {
public:
    explicit ReadTransaction(SqliteConnection &connection);
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;
    ~ReadTransaction();

    // The file another connection may open to read the same state while this
    // transaction lasts (see join); empty when there is none. With a rollback
    // journal, the read lock held here keeps every writer from committing.
    // Not so in WAL mode, where each reader has a snapshot of its own; nor
    // when this connection has written, for no other connection sees that;
    // nor when the file's name now names another file.
    QString fileSharingThisState();

    // Begins reading, on another connection to that file, the state this
    // transaction reads. Throws, rather than waits, when a writer is about to
    // commit: it waits for this transaction to end.
    static void join(SqliteConnection &other);

private:
    void end() noexcept;

    SqliteConnection &m_connection;
    bool m_began = false;
};
