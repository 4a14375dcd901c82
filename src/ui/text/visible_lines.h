#pragma once

#include <QString>

// The part of a card's content that a view cut after a number of lines can
// show: its first lines, and no more characters than those lines can hold.
// A tile of a huge card parses, builds and lays out only that part.
namespace VisibleLines {

// More characters than one line on screen holds, at any width a tile has.
constexpr qsizetype charactersPerLine = 1000;
// A tile never shows more than this, however many lines it may show.
constexpr qsizetype maximumCharacters = 50'000;

// The first `lines` lines of the content (without the line feed after the
// last), cut after lines × charactersPerLine characters, and after
// maximumCharacters; the content itself when it is that short.
QString head(const QString &content, int lines);

} // namespace VisibleLines
