#pragma once

#include <QString>
#include <QStringView>

// Tells whether text matches SQLite's LIKE '%word%' for a word without
// wildcards: ASCII letters match in either case, every other character only
// itself. Lets a search run over the cards in memory instead of the database.
class LikeMatcher {
public:
    explicit LikeMatcher(const QString &word);

    // "%" and "_" are wildcards in LIKE; such words need the database.
    bool hasWildcards() const;
    bool occursIn(QStringView text) const;

private:
    bool matchesAt(QStringView text, qsizetype position) const;

    QString m_folded; // ASCII letters lower-cased
    QChar m_firstLower;
    QChar m_firstUpper;
};
