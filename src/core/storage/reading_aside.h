#pragma once

#include <QString>
#include <functional>
#include <thread>

class SqliteConnection;

// Reads in a thread of its own, on a second connection to the file, the state
// a ReadTransaction holds (see ReadTransaction::fileSharingThisState): the
// caller reads other tables meanwhile. The transaction must outlast this.
class ReadingAside {
public:
    ReadingAside(const QString &file, std::function<void(SqliteConnection &)> read);
    ReadingAside(const ReadingAside &) = delete;
    ReadingAside &operator=(const ReadingAside &) = delete;
    ~ReadingAside();

    // Waits for the reading. False when it failed (a writer was about to
    // commit, say): then the caller reads those rows itself.
    bool finish();

private:
    void run() noexcept;

    QString m_file;
    std::function<void(SqliteConnection &)> m_read;
    bool m_succeeded = false;
    std::thread m_thread;
};
