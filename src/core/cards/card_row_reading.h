#pragma once

#include "cards/kelo_card.h"

#include <QString>

class SqliteStatement;

// The columns of the card rows the list of all cards reads, and the card one
// such row makes, without tags or relations. A card carries no sync state:
// those columns are not read.
namespace CardRowReading {
QString select(); // the statement, without condition
// The row's id is column 1; id is that id, as the caller keeps it.
KeloCard card(const SqliteStatement &row, const QString &id);
qint64 rowId(const SqliteStatement &row);
qint64 updatedAt(const SqliteStatement &row); // seconds
} // namespace CardRowReading
