#include "cards/word_finder.h"

#include <QHash>

namespace {
// For every case-folded letter, the UTF-16 units that fold to it; built once.
const QHash<char32_t, QList<QChar>> &foldClasses()
{
    static const QHash<char32_t, QList<QChar>> classes = [] {
        QHash<char32_t, QList<QChar>> result;
        for (char32_t unit = 0; unit <= 0xffff; ++unit) {
            if (!QChar::isSurrogate(unit)) {
                result[QChar::toCaseFolded(unit)].append(QChar(char16_t(unit)));
            }
        }
        return result;
    }();
    return classes;
}
} // namespace

WordFinder::WordFinder(const QString &word) : m_word(word)
{
    if (!word.isEmpty() && !word.front().isSurrogate()) {
        m_firstUnits = foldClasses().value(QChar::toCaseFolded(char32_t(word.front().unicode())));
    }
}

qsizetype WordFinder::indexIn(QStringView text, qsizetype from) const
{
    if (m_firstUnits.isEmpty()) {
        return text.indexOf(m_word, from, Qt::CaseInsensitive);
    }
    const qsizetype lastStart = text.size() - m_word.size();
    qsizetype best = -1;
    for (const QChar unit : m_firstUnits) {
        // Only the starts before the best one so far are of interest.
        const qsizetype until = best < 0 ? lastStart : best - 1;
        if (until < from) {
            continue;
        }
        const QStringView starts = text.first(until + 1);
        for (qsizetype at = starts.indexOf(unit, from); at >= 0;
             at = starts.indexOf(unit, at + 1)) {
            if (text.sliced(at, m_word.size()).compare(m_word, Qt::CaseInsensitive) == 0) {
                best = at;
                break;
            }
        }
    }
    return best;
}
