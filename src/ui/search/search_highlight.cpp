/*
 * Cuts a hit's text into runs, plain, hit or tag mark, and turns the runs into styled text.
 * cardText() picks the form by the query: one line starting shortly before the match, or the lines
 * with hits that Search finds. Runs hold raw text; escaping happens only in toStyledText().
 */
#include "search_highlight.h"

#include "search/search.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
using Kind = HighlightRun::Kind;

// Lengths in characters: the least context before a match, the context wanted before and after it
// together, and the most shown before a match in a tag name.
constexpr qsizetype minContextBefore = 20;
constexpr qsizetype contextInAll = 40;
constexpr qsizetype tagContextBefore = 15;

// The place of the needle in the text, both lower-cased. Where lower-casing
// changes a text's length the places would not line up with the text, so a
// case-insensitive search finds it instead.
qsizetype lowerCasePosition(const QString &text, const QString &needle)
{
    const QString lowerText = text.toLower();
    const QString lowerNeedle = needle.toLower();
    if (lowerText.size() != text.size() || lowerNeedle.size() != needle.size()) {
        return text.indexOf(needle, 0, Qt::CaseInsensitive);
    }
    return lowerText.indexOf(lowerNeedle);
}

// The text on one line: line feeds read as spaces.
QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

HighlightedText plainLine(const QString &text)
{
    return {{{Kind::plain, text}}, false};
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The text is escaped so that a card containing "<b>" shows those characters instead of turning
// bold. Both values go into one arg() call, so a "%1" within the text is not replaced.
QString coloured(const QString &text, const QColor &colour)
{
    return QStringLiteral("<font color=\"%1\">%2</font>").arg(colour.name(), escaped(text));
}
} // namespace

QString HighlightedText::toStyledText(const QColor &hitColour, const QColor &markColour) const
{
    QString styled;
    for (const HighlightRun &run : runs) {
        switch (run.kind) {
        case Kind::hit:
            styled += coloured(run.text, hitColour);
            break;
        case Kind::tagMark:
            styled += coloured(run.text, markColour);
            break;
        case Kind::plain:
            // Only a run that is exactly one line feed breaks the line.
            styled += run.text == QLatin1String("\n") ? QStringLiteral("<br>") : escaped(run.text);
            break;
        }
    }
    return styled;
}

namespace SearchHighlight {

HighlightedText cardText(const QString &text, const QString &query)
{
    return Search::isMultiQuery(query) ? multiWord(text, query) : singleWord(text, query);
}

HighlightedText singleWord(const QString &text, const QString &query)
{
    const QString q = query.trimmed();
    const QString t = oneLine(text);
    // An empty query is found at 0 and gives an empty hit run, with the whole text after it.
    const qsizetype at = lowerCasePosition(t, q);
    if (at < 0) {
        return plainLine(t);
    }
    const QString rest = t.mid(at + q.size());
    // A short rest leaves more room in front. For a match at 60 with 10 characters after it,
    // before is max(20, 30) = 30 and the line starts at 30; with 35 after it, before is max(20, 5)
    // = 20 and it starts at 40.
    const qsizetype before = std::max(minContextBefore, contextInAll - rest.size());
    const qsizetype start = std::max<qsizetype>(0, at - before);
    return {{{Kind::plain, t.mid(start, at - start)},
             {Kind::hit, t.mid(at, q.size())},
             {Kind::plain, rest}},
            false};
}

HighlightedText multiWord(const QString &text, const QString &query)
{
    // The Unicode option lets \s match spaces beyond ASCII too, such as the ideographic space.
    static const QRegularExpression whitespace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    const QStringList words = query.trimmed().split(whitespace, Qt::SkipEmptyParts);
    // The text goes in with its line feeds, since the search works by lines; only the fallback
    // without hits joins them into one.
    const QList<HitSegment> segments = Search::findHitLines(words, text);
    if (segments.isEmpty()) {
        return plainLine(oneLine(text));
    }
    HighlightedText highlighted{{}, true};
    for (const HitSegment &segment : segments) {
        highlighted.runs.append({segment.hit ? Kind::hit : Kind::plain, segment.text});
    }
    return highlighted;
}

HighlightedText tagName(const QString &name, const QString &query)
{
    const qsizetype at = lowerCasePosition(name, query);
    if (at < 0) {
        return plainLine(name);
    }
    // A match at 20 starts the name at 5; one at 4 shows it from the beginning.
    const qsizetype start = std::max<qsizetype>(0, at - tagContextBefore);
    return {{{Kind::tagMark, QStringLiteral("# ")},
             {Kind::plain, name.mid(start, at - start)},
             {Kind::hit, name.mid(at, query.size())},
             {Kind::plain, name.mid(at + query.size())}},
            false};
}

} // namespace SearchHighlight
