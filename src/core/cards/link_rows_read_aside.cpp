#include "cards/link_rows_read_aside.h"

#include "cards/link_batch.h"
#include "storage/sqlite_connection.h"

LinkRowsReadAside::LinkRowsReadAside(const QString &file, QList<Table> tables, qsizetype cards)
    : m_tables(std::move(tables)), m_rows(size_t(m_tables.size())),
      m_reading(file, [this, cards](SqliteConnection &connection) {
          m_cardIds.reserve(cards);
          read(connection);
      })
{
}

void LinkRowsReadAside::read(SqliteConnection &connection)
{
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
