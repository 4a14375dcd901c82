#include "search/like_matcher.h"

#include "cards/ascii_case.h"

namespace {
constexpr char16_t anyRun = u'%';
constexpr char16_t anyOne = u'_';

QString foldedAscii(const QString &text)
{
    QString folded = text;
    for (QChar &ch : folded) {
        ch = QChar(AsciiCase::fold(ch.unicode()));
    }
    return folded;
}

// Units taken by the character at the position: 2 for a surrogate pair.
qsizetype characterUnits(QStringView text, qsizetype position)
{
    return text[position].isHighSurrogate() && position + 1 < text.size() &&
                   text[position + 1].isLowSurrogate()
               ? 2
               : 1;
}

// Where the piece, "_" standing for one character, matches the text starting
// at the position: the end of the match, or -1.
qsizetype pieceEndAt(QStringView piece, QStringView text, qsizetype position)
{
    qsizetype at = position;
    for (const QChar unit : piece) {
        if (at >= text.size()) {
            return -1;
        }
        if (unit.unicode() == anyOne) {
            at += characterUnits(text, at);
        } else if (AsciiCase::fold(text[at].unicode()) != unit.unicode()) {
            return -1;
        } else {
            ++at;
        }
    }
    return at;
}
} // namespace

LikeMatcher::LikeMatcher(const QString &word) : m_folded(foldedAscii(word))
{
    m_wildcards = m_folded.contains(QChar(anyRun)) || m_folded.contains(QChar(anyOne));
    if (m_wildcards) {
        m_pieces = m_folded.split(QChar(anyRun), Qt::SkipEmptyParts);
    }
    if (!m_folded.isEmpty()) {
        m_firstLower = m_folded.front();
        const char16_t first = m_firstLower.unicode();
        m_firstUpper =
            first >= u'a' && first <= u'z' ? QChar(char16_t(first - (u'a' - u'A'))) : m_firstLower;
    }
}

bool LikeMatcher::occursIn(QStringView text) const
{
    if (m_wildcards) {
        return occursWithWildcards(text);
    }
    if (m_folded.isEmpty()) {
        return true;
    }
    const qsizetype last = text.size() - m_folded.size();
    if (last < 0) {
        return false;
    }
    // The places the word may start at, in order; the other case form of the
    // first character is searched only up to the next place of the first, so
    // a text is read once, not once for each form.
    const QStringView starts = text.first(last + 1);
    const bool twoForms = m_firstUpper != m_firstLower;
    qsizetype lower = starts.indexOf(m_firstLower);
    qsizetype from = 0;
    while (true) {
        const qsizetype upper =
            twoForms ? (lower < 0 ? starts : starts.first(lower)).indexOf(m_firstUpper, from) : -1;
        const qsizetype position = upper >= 0 ? upper : lower;
        if (position < 0) {
            return false;
        }
        if (matchesAt(text, position)) {
            return true;
        }
        from = position + 1;
        if (position == lower) {
            lower = starts.indexOf(m_firstLower, from);
        }
    }
}

// '%a%b%' holds when the pieces occur one after the other; taking each at its
// first place leaves the most room for the rest.
bool LikeMatcher::occursWithWildcards(QStringView text) const
{
    qsizetype from = 0;
    for (const QString &piece : m_pieces) {
        qsizetype end = 0;
        if (findPiece(piece, text, from, end) < 0) {
            return false;
        }
        from = end;
    }
    return true;
}

qsizetype LikeMatcher::findPiece(QStringView piece, QStringView text, qsizetype from,
                                 qsizetype &end) const
{
    for (qsizetype position = from; position < text.size();
         position += characterUnits(text, position)) {
        end = pieceEndAt(piece, text, position);
        if (end >= 0) {
            return position;
        }
    }
    return -1;
}

bool LikeMatcher::matchesAt(QStringView text, qsizetype position) const
{
    for (qsizetype i = 1; i < m_folded.size(); ++i) {
        if (AsciiCase::fold(text[position + i].unicode()) != m_folded[i].unicode()) {
            return false;
        }
    }
    return true;
}
