#include "cards/link_rows_read_aside.h"

#include "cards/link_batch.h"
#include "storage/read_transaction.h"
#include "storage/sqlite_connection.h"

LinkRowsReadAside::LinkRowsReadAside(const QString &file, QList<Table> tables, qsizetype cards)
    : m_file(file), m_tables(std::move(tables)), m_rows(size_t(m_tables.size()))
{
    m_cardIds.reserve(cards);
    m_thread = std::thread([this] { read(); });
}

LinkRowsReadAside::~LinkRowsReadAside()
{
    finish();
}

bool LinkRowsReadAside::finish()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
    return m_read;
}

void LinkRowsReadAside::read() noexcept
{
    try {
        readTables();
        m_read = true;
    } catch (...) {
        // The caller reads the rows itself, and meets the error if it lasts.
    }
}

void LinkRowsReadAside::readTables()
{
    SqliteConnection connection(m_file);
    ReadTransaction::join(connection);
    for (qsizetype i = 0; i < m_tables.size(); ++i) {
        const Table &table = m_tables[i];
        Rows &rows = m_rows[size_t(i)];
        rows.reserve(size_t(table.rows));
        Appender appender{rows};
        LinkBatch batch(m_cardIds, table.toIsCard ? m_cardIds : m_tagIds, appender);
        SqliteStatement statement = connection.prepare(table.sql);
        while (statement.step()) {
            batch.add(statement.integer(0), statement.bytes(1), statement.bytes(2));
        }
        batch.flush();
    }
}
