#pragma once

#include <QColor>
#include <QList>
#include <QString>

// A piece of a highlighted hit text.
struct HighlightRun {
    enum class Kind { plain, hit, tagMark };
    Kind kind = Kind::plain;
    QString text;

    bool operator==(const HighlightRun &other) const = default;
};

// The text of a hit row with the searched text marked: one line cut with an
// ellipsis, or (several words) every line that holds a word.
struct HighlightedText {
    QList<HighlightRun> runs;
    bool multiLine = false;

    // Rich text for a QML Text in StyledText format: hits in the hit colour,
    // the tag mark in the mark colour, lines broken where the runs break them.
    QString toStyledText(const QColor &hitColour, const QColor &markColour) const;
};

// How the search bar marks the query in its hits.
namespace SearchHighlight {
// A card's title or content: the multi-word form for a query of several
// words, otherwise the single-word form.
HighlightedText cardText(const QString &text, const QString &query);
// The trimmed query in the text (line feeds read as spaces), with at least 20
// characters of context before it, about 40 in all.
HighlightedText singleWord(const QString &text, const QString &query);
// The lines of the text that hold one of the query's words, the words marked.
HighlightedText multiWord(const QString &text, const QString &query);
// "# " and the tag name, the untrimmed query marked, at most 15 characters
// before it.
HighlightedText tagName(const QString &name, const QString &query);
} // namespace SearchHighlight
