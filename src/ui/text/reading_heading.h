#pragma once

#include "reading_html.h"

#include <QFont>
#include <QString>

// A card's title as the heading of its reading text, the way the card view
// shows them in one selectable text: the title in the title style, then, when
// there is content, a gap as high as a line and the content. The heading
// stands for "# " and the title, the gap for two line feeds, so copying the
// whole text gives "# " + title + two line feeds + content, the same text as
// the card's "Copy card".
namespace ReadingHeading {

// The title style: size 18, line height 1.5, letter spacing -0.4, in the
// family of the content's font.
QFont titleFont(const QFont &contentFont);
constexpr qreal titleLineHeight = 1.5;
constexpr int gapHeight = 28;

ReadingHtml withHeading(const QString &title, const QFont &contentFont, const ReadingHtml &content);

} // namespace ReadingHeading
