/*
 * Walks the content forward for markers, line ends and the end of white space, keeping the last
 * answer of each search. The three searches share one helper but have separate memos, so one does
 * not displace another's answer. The content is only viewed and must outlive the scanner.
 */
#include "markup_scanner.h"

#include <algorithm>

namespace {

// ECMAScript's `\s`: white space and line terminators.
bool isWhitespace(QChar c)
{
    switch (c.unicode()) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return c.unicode() >= 0x2000 && c.unicode() <= 0x200A;
    }
}

// The characters ECMAScript's "." does not match unless dot matches all.
bool isLineTerminator(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

} // namespace

MarkupScanner::MarkupScanner(QStringView content) : m_content(content) {}

template<typename Search>
qsizetype MarkupScanner::remembered(Memo &memo, qsizetype from, Search search)
{
    // With a hit at 40 found from 5, asking from 12 or 40 reuses it, while 3 or 41 searches anew.
    // A fresh memo spans -1 to -1, so its first use searches.
    if (from < memo.from || from > memo.found) {
        memo.from = from;
        memo.found = search(from);
    }
    return memo.found;
}

qsizetype MarkupScanner::indexOf(QStringView needle, qsizetype from)
{
    auto memo = std::find_if(m_needles.begin(), m_needles.end(), [needle](const Memo &entry) {
        return entry.needle.isNull() || entry.needle == needle;
    });
    // With all slots taken by other needles, the search runs unremembered.
    if (memo == m_needles.end()) {
        return m_content.indexOf(needle, from);
    }
    // The slot keeps a view, so the needle's characters must outlive its use here.
    memo->needle = needle;
    const qsizetype found = remembered(*memo, from, [this, needle](qsizetype start) {
        const qsizetype at = m_content.indexOf(needle, start);
        return at < 0 ? m_content.size() : at;
    });
    return found == m_content.size() ? -1 : found;
}

qsizetype MarkupScanner::lineTerminatorFrom(qsizetype from)
{
    return remembered(m_lineTerminator, from, [this](qsizetype start) {
        return std::find_if(m_content.begin() + start, m_content.end(), isLineTerminator) -
               m_content.begin();
    });
}

qsizetype MarkupScanner::whitespaceEnd(qsizetype from)
{
    return remembered(m_whitespaceEnd, from, [this](qsizetype start) {
        return std::find_if_not(m_content.begin() + start, m_content.end(), isWhitespace) -
               m_content.begin();
    });
}
