/*
 * Tests whether a text contains a word, ignoring case, by comparing only where a possible first
 * character stands. The constructor works out those characters once, so a finder pays for itself
 * when one word is tested against many texts.
 */
#include "search/word_finder.h"

namespace {
QList<QChar> unitsFoldingLike(QChar unit)
{
    QList<QChar> units;
    const char32_t folded = QChar::toCaseFolded(char32_t(unit.unicode()));
    // Tries all 65536 code units, since several can fold alike: for "k" it finds "K", "k" and the
    // Kelvin sign.
    for (char32_t candidate = 0; candidate <= 0xffff; ++candidate) {
        if (QChar::toCaseFolded(candidate) == folded) {
            units.append(QChar(char16_t(candidate)));
        }
    }
    return units;
}
} // namespace

WordFinder::WordFinder(const QString &word) : m_word(word)
{
    // A surrogate is half a character and cannot be folded alone; the list then stays empty and
    // occursIn uses Qt's own search.
    if (!word.isEmpty() && !word.front().isSurrogate()) {
        m_firstUnits = unitsFoldingLike(word.front());
    }
}

bool WordFinder::occursIn(QStringView text) const
{
    if (m_firstUnits.isEmpty()) {
        return text.contains(m_word, Qt::CaseInsensitive);
    }
    // Negative when the text is shorter than the word, which ends each loop at once; otherwise it
    // keeps sliced within the text.
    const qsizetype lastStart = text.size() - m_word.size();
    for (const QChar unit : m_firstUnits) {
        for (qsizetype at = text.indexOf(unit); at >= 0 && at <= lastStart;
             at = text.indexOf(unit, at + 1)) {
            if (text.sliced(at, m_word.size()).compare(m_word, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
    }
    return false;
}
