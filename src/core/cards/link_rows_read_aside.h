#pragma once

#include "cards/id_pool.h"
#include "cards/large_array_allocator.h"
#include "storage/reading_aside.h"

#include <QString>

// The rows of one link table of a first load, read aside while the loader
// reads the card rows. The ends of the rows are slots of pools of its own,
// for the loader to translate into its own (IdPool::translate).
class LinkRowsReadAside {
public:
    struct Table {
        QString sql;    // row id, owner's id, other end's id; in row id order
        qsizetype rows; // expected, for sizing
        bool toIsCard;  // else the other end is a tag
    };
    struct Row {
        qint64 rowId;
        int from;
        int to;
    };
    using Rows = LargeArray<Row>;

    // Starts reading the table from the file; cards is the expected number
    // of card ids, for sizing.
    LinkRowsReadAside(const QString &file, const Table &table, qsizetype cards);

    // Waits for the rows; false when they could not be read so.
    bool finish() { return m_reading.finish(); }
    const IdPool &cardIds() const { return m_cardIds; }
    const IdPool &tagIds() const { return m_tagIds; }
    const Rows &rows() const { return m_rows; }

private:
    struct Appender {
        Rows &rows;
        void append(qint64 rowId, int from, int to) { rows.push_back({rowId, from, to}); }
    };
    void read(SqliteConnection &connection);

    Table m_table;
    IdPool m_cardIds{IdPool::Texts::dropped};
    IdPool m_tagIds{IdPool::Texts::dropped};
    Rows m_rows;
    ReadingAside m_reading; // last: it starts reading into the members above
};
