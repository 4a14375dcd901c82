/*
 * Names the columns of a card row in one SELECT and picks them out of a stepped row by position.
 * The order of columns in select() and the numbers used in the other functions must therefore
 * change together.
 */
#include "cards/card_row_reading.h"

#include "cards/packed_text.h"
#include "storage/rows.h"
#include "storage/sql_value.h"
#include "storage/sqlite_statement.h"

QString CardRowReading::select()
{
    return QStringLiteral(
        "SELECT rowid, id, title, content, created_at, updated_at FROM kelo_card_rows");
}

KeloCard CardRowReading::card(const SqliteStatement &row, const QString &id)
{
    KeloCard card = KeloCard::fromRow(KeloCardRow{.id = id,
                                                  .title = row.text(2),
                                                  .content = {},
                                                  .createdAt = timeFromSql(row.integer(4)),
                                                  .updatedAt = timeFromSql(row.integer(5)),
                                                  .syncedAt = QDateTime()});
    // The content is packed straight from the row's UTF-8 bytes, without the QString that the
    // title gets.
    card.setContent(PackedText::fromUtf8(row.bytes(3)));
    return card;
}

qint64 CardRowReading::rowId(const SqliteStatement &row)
{
    return row.integer(0);
}

qint64 CardRowReading::updatedAt(const SqliteStatement &row)
{
    return row.integer(5);
}
