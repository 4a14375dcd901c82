#include "storage/reading_aside.h"

#include "storage/read_transaction.h"
#include "storage/sqlite_connection.h"

#include <system_error>

ReadingAside::ReadingAside(const QString &file, std::function<void(SqliteConnection &)> read)
    : m_file(file), m_read(std::move(read))
{
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error &) {
        // No thread to be had: the caller reads the rows itself.
    }
}

ReadingAside::~ReadingAside()
{
    finish();
}

bool ReadingAside::finish()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
    return m_succeeded;
}

void ReadingAside::run() noexcept
{
    try {
        SqliteConnection connection(m_file);
        // Rows read once, in order, need few pages kept; the memory of the
        // pages stays with the thread's heap once the connection is closed.
        connection.execute(QStringLiteral("PRAGMA cache_size = -256"));
        ReadTransaction::join(connection);
        m_read(connection);
        m_succeeded = true;
    } catch (...) {
        // The caller reads the rows itself, and meets the error if it lasts.
    }
}
