#include "search/like_matcher.h"

namespace {
char16_t foldAscii(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
}

QString foldedAscii(const QString &text)
{
    QString folded = text;
    for (QChar &ch : folded) {
        ch = QChar(foldAscii(ch.unicode()));
    }
    return folded;
}
} // namespace

LikeMatcher::LikeMatcher(const QString &word) : m_folded(foldedAscii(word))
{
    if (!m_folded.isEmpty()) {
        m_firstLower = m_folded.front();
        const char16_t first = m_firstLower.unicode();
        m_firstUpper =
            first >= u'a' && first <= u'z' ? QChar(char16_t(first - (u'a' - u'A'))) : m_firstLower;
    }
}

bool LikeMatcher::hasWildcards() const
{
    return m_folded.contains(QLatin1Char('%')) || m_folded.contains(QLatin1Char('_'));
}

bool LikeMatcher::occursIn(QStringView text) const
{
    if (m_folded.isEmpty()) {
        return true;
    }
    const qsizetype last = text.size() - m_folded.size();
    // The next place of each case form of the first character; each is searched
    // again only once the search has passed it.
    qsizetype lower = text.indexOf(m_firstLower);
    qsizetype upper = m_firstUpper == m_firstLower ? -1 : text.indexOf(m_firstUpper);
    while (lower >= 0 || upper >= 0) {
        const bool takeLower = upper < 0 || (lower >= 0 && lower < upper);
        const qsizetype position = takeLower ? lower : upper;
        if (position > last) {
            return false;
        }
        if (matchesAt(text, position)) {
            return true;
        }
        if (takeLower) {
            lower = text.indexOf(m_firstLower, position + 1);
        } else {
            upper = text.indexOf(m_firstUpper, position + 1);
        }
    }
    return false;
}

bool LikeMatcher::matchesAt(QStringView text, qsizetype position) const
{
    for (qsizetype i = 1; i < m_folded.size(); ++i) {
        if (foldAscii(text[position + i].unicode()) != m_folded[i].unicode()) {
            return false;
        }
    }
    return true;
}
