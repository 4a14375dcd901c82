/*
 * Reads one range of card rows through the connection ReadingAside hands over and collects them in
 * m_cards, each with the pool key of its id.
 */
#include "cards/card_rows_read_aside.h"

#include "cards/card_row_reading.h"
#include "storage/sqlite_connection.h"

CardRowsReadAside::CardRowsReadAside(const QString &file, const QString &condition,
                                     qsizetype expected)
    : m_condition(condition), m_reading(file, [this, expected](SqliteConnection &connection) {
          m_cards.reserve(size_t(expected));
          read(connection);
      })
{
}

void CardRowsReadAside::read(SqliteConnection &connection)
{
    SqliteStatement row = connection.prepare(CardRowReading::select() + m_condition);
    while (row.step()) {
        // This view points into the current row, so the key and the id are made from it before the
        // next step().
        const QByteArrayView id = row.bytes(1);
        m_cards.push_back({CardRowReading::rowId(row), CardRowReading::updatedAt(row),
                           IdPool::keyOf(id), CardRowReading::card(row, QString::fromUtf8(id))});
    }
}
