#include "markup_pattern.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

bool isTextRunCharacter(QChar c)
{
    return c != u'*' && c != u' ' && c != u'[' && c != u']' && c != u'\n' && c != u'$';
}

bool startsWithAt(QStringView content, qsizetype offset, QStringView text)
{
    if (content.size() - offset < text.size()) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (content[offset + i] != text[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

MarkupPattern::MarkupPattern(Kind kind, QString source) : m_kind(kind), m_source(std::move(source))
{
}

MarkupPattern::MarkupPattern(QString source, QString marker, QString closingMarker,
                             qsizetype minimumBody, bool dotAll)
    : m_kind(Kind::Delimited), m_source(std::move(source)), m_marker(std::move(marker)),
      m_closingMarker(std::move(closingMarker)), m_minimumBody(minimumBody), m_dotAll(dotAll)
{
}

MarkupPattern MarkupPattern::listMarker()
{
    return {Kind::ListMarker, QStringLiteral("(\\n+|^)\\s*\\* ")};
}

MarkupPattern MarkupPattern::emphasis(qsizetype markerLength)
{
    const QString marker(markerLength, u'*');
    const QString escaped = QRegularExpression::escape(marker);
    return {escaped + QStringLiteral("(.+?)") + escaped, marker, marker, 1, false};
}

MarkupPattern MarkupPattern::reference()
{
    return {QStringLiteral("\\[\\[.*?\\]\\]"), QStringLiteral("[["), QStringLiteral("]]"), 0,
            false};
}

MarkupPattern MarkupPattern::formula()
{
    return {QStringLiteral("\\$\\$.*?\\$\\$"), QStringLiteral("$$"), QStringLiteral("$$"), 0, true};
}

MarkupPattern MarkupPattern::textRun()
{
    return {Kind::TextRun, QStringLiteral("[^* \\[\\]\\n\\$]+")};
}

MarkupPattern MarkupPattern::literal(const QString &text)
{
    MarkupPattern pattern(Kind::Literal, QRegularExpression::escape(text));
    pattern.m_marker = text;
    return pattern;
}

MarkupPattern::Match MarkupPattern::matchAt(MarkupScanner &scanner, qsizetype offset,
                                            qsizetype limit) const
{
    const QStringView content = scanner.content().first(limit);
    if (offset < 0 || offset > content.size()) {
        return {};
    }
    switch (m_kind) {
    case Kind::ListMarker:
        return matchListMarker(scanner, offset, content);
    case Kind::Delimited:
        return matchDelimited(scanner, offset, content);
    case Kind::TextRun:
        return matchTextRun(offset, content);
    case Kind::Literal:
        return matchLiteral(offset, content);
    }
    return {};
}

// "(\n+|^)": a line feed at the offset, or the offset is the content's start.
// Both alternatives continue with "\s*", which also swallows further line
// feeds, so the match ends after the whole run of white space (the asterisk
// cannot be white space, so backtracking never finds another end).
MarkupPattern::Match MarkupPattern::matchListMarker(MarkupScanner &scanner, qsizetype offset,
                                                    QStringView content)
{
    if (offset > 0 && (offset == content.size() || content[offset] != u'\n')) {
        return {};
    }
    const qsizetype end = scanner.whitespaceEnd(offset);
    if (!startsWithAt(content, end, u"* ")) {
        return {};
    }
    return {end + 2 - offset, -1, -1};
}

// Marker, a lazily matched body of at least `m_minimumBody` characters, and
// the closing marker: the body ends at the first place where the closing
// marker follows, and the match fails if a character "." cannot match comes
// first.
MarkupPattern::Match MarkupPattern::matchDelimited(MarkupScanner &scanner, qsizetype offset,
                                                   QStringView content) const
{
    if (!startsWithAt(content, offset, m_marker)) {
        return {};
    }
    const qsizetype bodyStart = offset + m_marker.size();
    const qsizetype bodyEnd = scanner.indexOf(m_closingMarker, bodyStart + m_minimumBody);
    const qsizetype end = bodyEnd + m_closingMarker.size();
    if (bodyEnd < 0 || end > content.size() ||
        (!m_dotAll && scanner.lineTerminatorFrom(bodyStart) < bodyEnd)) {
        return {};
    }
    return {end - offset, bodyStart, bodyEnd};
}

MarkupPattern::Match MarkupPattern::matchTextRun(qsizetype offset, QStringView content)
{
    const qsizetype end =
        std::find_if_not(content.begin() + offset, content.end(), isTextRunCharacter) -
        content.begin();
    if (end == offset) {
        return {};
    }
    return {end - offset, -1, -1};
}

MarkupPattern::Match MarkupPattern::matchLiteral(qsizetype offset, QStringView content) const
{
    if (!startsWithAt(content, offset, m_marker)) {
        return {};
    }
    return {m_marker.size(), -1, -1};
}
