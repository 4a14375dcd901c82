#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUtf8StringView>

// Finds a word in a text ignoring letter case exactly as
// QStringView::indexOf(word, from, Qt::CaseInsensitive) does, but faster: it
// jumps between the places where the word's first letter occurs, in any case
// form, and compares the word there.
class WordFinder {
public:
    explicit WordFinder(const QString &word);

    // A pattern for SQL's LIKE that every text holding the word, as indexIn
    // finds it, matches: "%word%", where a character with case forms LIKE
    // does not fold (LIKE folds ASCII letters only), a character outside the
    // basic plane, and LIKE's own "%" and "_" each stand as "_".
    static QString likePattern(const QString &word);

    const QString &word() const { return m_word; }
    qsizetype indexIn(QStringView text, qsizetype from = 0) const;
    bool occursIn(QStringView text) const { return indexIn(text) >= 0; }

    // Whether the word may be looked for in UTF-8 as well: it is ASCII and no
    // character beyond ASCII folds to one of its letters, so whatever matches
    // it is ASCII, with the same place and length in either encoding.
    bool readsUtf8() const { return m_readsUtf8; }
    // Only for a word that readsUtf8(): the place in bytes.
    qsizetype indexIn(QUtf8StringView text, qsizetype from = 0) const;

private:
    QString m_word;
    // Every UTF-16 unit that folds to the same letter as the word's first one;
    // empty when that unit is part of a surrogate pair (then Qt's own search
    // is used).
    QList<QChar> m_firstUnits;
    bool m_readsUtf8 = false;
    QByteArray m_asciiFolded; // the word lower-cased, when it readsUtf8()
};
