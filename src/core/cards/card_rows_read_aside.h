#pragma once

#include "cards/id_pool.h"
#include "cards/kelo_card.h"
#include "storage/reading_aside.h"

#include <QString>
#include <optional>
#include <vector>

// The card rows of a first load in one range of row ids, read aside while the
// loader reads the rows before them. The loader numbers their ids itself, in
// row id order, from the keys made here.
class CardRowsReadAside {
public:
    struct Card {
        qint64 rowId;
        qint64 updatedAt;               // seconds
        std::optional<IdPool::Key> key; // none for an id too long for one
        KeloCard card;
    };

    // condition selects the range and orders it by row id.
    CardRowsReadAside(const QString &file, const QString &condition, qsizetype expected);

    // Waits for the rows; false when they could not be read so.
    bool finish() { return m_reading.finish(); }
    // In row id order.
    std::vector<Card> &cards() { return m_cards; }
    const QString &condition() const { return m_condition; }

private:
    void read(SqliteConnection &connection);

    QString m_condition;
    std::vector<Card> m_cards;
    ReadingAside m_reading; // last: it starts reading into the members above
};
