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
    for (qsizetype position = nextStart(text, 0); position >= 0 && position <= last;
         position = nextStart(text, position + 1)) {
        if (matchesAt(text, position)) {
            return true;
        }
    }
    return false;
}

// Where the word's first character occurs next, in either case.
qsizetype LikeMatcher::nextStart(QStringView text, qsizetype from) const
{
    const qsizetype lower = text.indexOf(m_firstLower, from);
    if (m_firstUpper == m_firstLower) {
        return lower;
    }
    const qsizetype upper = text.indexOf(m_firstUpper, from);
    if (lower < 0 || upper < 0) {
        return std::max(lower, upper);
    }
    return std::min(lower, upper);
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
