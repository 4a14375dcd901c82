/*
 * Runs a link table's query in the aside reading's callback, turning both ids of each row into
 * pool slots, batch by batch.
 */
#include "cards/link_rows_read_aside.h"

#include "cards/link_batch.h"
#include "storage/sqlite_connection.h"

LinkRowsReadAside::LinkRowsReadAside(const QString &file, const Table &table, qsizetype cards)
    : m_table(table), m_reading(file, [this, cards](SqliteConnection &connection) {
          m_cardIds.reserve(cards);
          read(connection);
      })
{
}

void LinkRowsReadAside::read(SqliteConnection &connection)
{
    m_rows.reserve(size_t(m_table.rows));
    Appender appender{m_rows};
    // Links between cards share one pool, so a card has the same slot at either end.
    LinkBatch batch(m_cardIds, m_table.toIsCard ? m_cardIds : m_tagIds, appender);
    SqliteStatement statement = connection.prepare(m_table.sql);
    while (statement.step()) {
        batch.add(statement.integer(0), statement.bytes(1), statement.bytes(2));
    }
    // Of 20 rows with short ids, the last 4 are still waiting here.
    batch.flush();
}
