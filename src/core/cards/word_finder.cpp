#include "cards/word_finder.h"

#include "cards/ascii_case.h"

#include <QHash>
#include <algorithm>
#include <bitset>
#include <cstring>
#include <mutex>

namespace {
// The UTF-16 units that fold to the letter: one pass over the basic plane.
QList<QChar> scanForUnitsFoldingTo(char32_t folded)
{
    QList<QChar> units;
    for (char32_t unit = 0; unit <= 0xffff; ++unit) {
        if (!QChar::isSurrogate(unit) && QChar::toCaseFolded(unit) == folded) {
            units.append(QChar(char16_t(unit)));
        }
    }
    return units;
}

// The same, kept for each letter asked for (searches begin with few letters;
// a table of every letter would cost each start of the program tens of
// milliseconds). Safe to call from any thread.
QList<QChar> unitsFoldingTo(char32_t folded)
{
    static std::mutex mutex;
    static QHash<char32_t, QList<QChar>> known;
    const std::lock_guard lock(mutex);
    const auto found = known.constFind(folded);
    if (found != known.cend()) {
        return *found;
    }
    return known.insert(folded, scanForUnitsFoldingTo(folded)).value();
}

// The ASCII characters that a character beyond ASCII folds to (the Kelvin
// sign to "k", the long s to "s"): one pass over the basic plane, once.
const std::bitset<0x80> &asciiFoldedFromBeyond()
{
    static const std::bitset<0x80> folded = [] {
        std::bitset<0x80> marks;
        for (char32_t unit = 0x80; unit <= 0xffff; ++unit) {
            const char32_t fold = QChar::toCaseFolded(unit);
            if (!QChar::isSurrogate(unit) && fold < 0x80) {
                marks.set(fold);
            }
        }
        return marks;
    }();
    return folded;
}

bool foldsOnlyWithinAscii(const QString &word)
{
    return std::all_of(word.cbegin(), word.cend(), [](QChar unit) {
        return unit.unicode() < 0x80 &&
               !asciiFoldedFromBeyond().test(QChar::toCaseFolded(unit.unicode()));
    });
}

// Whether LIKE matches the unit in a text exactly where a case-insensitive
// comparison does: its case forms are itself and its ASCII other case.
bool likeFoldsAsQt(QChar unit)
{
    if (unit == u'%' || unit == u'_' || unit.isSurrogate()) {
        return false;
    }
    const auto sameForLike = [unit](QChar form) {
        const bool ascii = form.unicode() < 0x80 && unit.unicode() < 0x80;
        return form == unit || (ascii && form.toLower() == unit.toLower());
    };
    const QList<QChar> forms = unitsFoldingTo(QChar::toCaseFolded(char32_t(unit.unicode())));
    return std::all_of(forms.cbegin(), forms.cend(), sameForLike);
}
} // namespace

QString WordFinder::likePattern(const QString &word)
{
    QString pattern(1, u'%');
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar unit = word.at(i);
        const bool pair =
            unit.isHighSurrogate() && i + 1 < word.size() && word.at(i + 1).isLowSurrogate();
        pattern += likeFoldsAsQt(unit) ? unit : QChar(u'_');
        i += pair ? 1 : 0;
    }
    return pattern + u'%';
}

WordFinder::WordFinder(const QString &word) : m_word(word)
{
    if (!word.isEmpty() && !word.front().isSurrogate()) {
        m_firstUnits = unitsFoldingTo(QChar::toCaseFolded(char32_t(word.front().unicode())));
    }
    m_readsUtf8 = !word.isEmpty() && foldsOnlyWithinAscii(word);
    if (m_readsUtf8) {
        for (const QChar unit : word) {
            m_asciiFolded += char(AsciiCase::fold(unit.unicode()));
        }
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

qsizetype WordFinder::indexIn(QUtf8StringView text, qsizetype from) const
{
    Q_ASSERT(m_readsUtf8);
    const qsizetype lastStart = text.size() - m_word.size();
    const auto matchesAt = [&](qsizetype at) {
        for (qsizetype i = 0; i < m_asciiFolded.size(); ++i) {
            if (AsciiCase::fold(quint8(text[at + i])) != char16_t(m_asciiFolded[i])) {
                return false;
            }
        }
        return true;
    };
    qsizetype best = -1;
    for (const QChar unit : m_firstUnits) {
        // Only the starts before the best one so far are of interest.
        const qsizetype until = best < 0 ? lastStart : best - 1;
        for (qsizetype at = from; at <= until; ++at) {
            const void *found =
                std::memchr(text.data() + at, unit.unicode(), size_t(until - at + 1));
            if (!found) {
                break;
            }
            at = static_cast<const char *>(found) - text.data();
            if (matchesAt(at)) {
                best = at;
                break;
            }
        }
    }
    return best;
}
