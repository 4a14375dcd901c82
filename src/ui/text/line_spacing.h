#pragma once

#include <QtGlobal>
#include <optional>
#include <utility>

class QFont;
class QTextDocument;

// The distance between the lines of a plain-text document, set as the line
// height of its blocks. Setting it adds no step of its own to the document's
// undo history (with nothing to undo yet it adds none; otherwise it joins the
// last step, the one that made the new blocks) and emits no signal of the
// document, which a text item would report as a change of its text: the
// caller has the blocks redrawn.
class LineSpacing {
public:
    // The gap below each line that makes lines `lineHeight` times the font's
    // pixel size apart; 0 when they are that far apart already.
    static qreal distance(const QFont &font, qreal lineHeight);
    // Gives the blocks holding the positions from `from` to `to` that gap;
    // the positions of those that changed, if any.
    static std::optional<std::pair<int, int>> apply(QTextDocument &document, int from, int to,
                                                    qreal distance);
};
