#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Tells whether text matches SQLite's LIKE '%word%': ASCII letters match in
// either case, every other character only itself; "%" in the word stands for
// any run of characters and "_" for exactly one (a character outside the
// basic plane counts as one). Lets a search run over the cards in memory
// instead of the database.
class LikeMatcher {
public:
    explicit LikeMatcher(const QString &word);

    bool occursIn(QStringView text) const;

private:
    // The first place at or after from where the piece matches; its end in
    // end. -1 when it matches nowhere.
    qsizetype findPiece(QStringView piece, QStringView text, qsizetype from, qsizetype &end) const;
    bool occursWithWildcards(QStringView text) const;
    bool matchesAt(QStringView text, qsizetype position) const;

    QString m_folded; // ASCII letters lower-cased
    QChar m_firstLower;
    QChar m_firstUpper;
    bool m_wildcards = false;
    QStringList m_pieces; // the word between its "%" signs, empty pieces left out
};
