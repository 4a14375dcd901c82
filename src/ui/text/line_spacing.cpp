/*
 * Works out the gap between lines and gives it to the blocks of a range that lack it. The range is
 * first narrowed from both ends past blocks that have the gap already, so a repeated call changes
 * nothing; what remains is formatted in a single edit.
 */
#include "line_spacing.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace {

QTextBlockFormat spacingFormat(qreal distance)
{
    QTextBlockFormat format;
    // No gap is written as single height, which is also what an untouched block has, so such
    // blocks count as done.
    format.setLineHeight(distance, distance > 0 ? QTextBlockFormat::LineDistanceHeight
                                                : QTextBlockFormat::SingleHeight);
    return format;
}

bool hasSpacing(const QTextBlock &block, const QTextBlockFormat &spacing)
{
    const QTextBlockFormat format = block.blockFormat();
    // A fuzzy comparison is of no use against 0, a usual height here, hence the 1 added to both
    // sides.
    return format.lineHeightType() == spacing.lineHeightType() &&
           qFuzzyCompare(1 + format.lineHeight(), 1 + spacing.lineHeight());
}

} // namespace

// The same gap the reading view puts below its lines.
qreal LineSpacing::distance(const QFont &font, qreal lineHeight)
{
    const QFontMetricsF metrics(font);
    const qreal natural = std::ceil(metrics.height() + std::max<qreal>(metrics.leading(), 0));
    // With 16 pixels and a line height of 1.5, lines should be 24 apart; a natural height of 19
    // leaves 5. At 1.1 the 17.6 wanted is less than 19, giving 0.
    return std::max<qreal>(0, lineHeight * QFontInfo(font).pixelSize() - natural);
}

std::optional<std::pair<int, int>> LineSpacing::apply(QTextDocument &document, int from, int to,
                                                      qreal distance)
{
    const QTextBlockFormat spacing = spacingFormat(distance);
    QTextBlock first = document.findBlock(from);
    QTextBlock last = document.findBlock(to);
    if (!last.isValid()) {
        last = document.lastBlock();
    }
    while (first.isValid() && first != last && hasSpacing(first, spacing)) {
        first = first.next();
    }
    while (last != first && hasSpacing(last, spacing)) {
        last = last.previous();
    }
    if (!first.isValid() || hasSpacing(first, spacing)) {
        return std::nullopt;
    }
    const QSignalBlocker blocker(&document);
    const bool undoable = document.isUndoRedoEnabled();
    const bool nothingToUndo = undoable && !document.isUndoAvailable();
    if (nothingToUndo) {
        document.setUndoRedoEnabled(false);
    }
    QTextCursor cursor(&document);
    if (undoable && !nothingToUndo) {
        cursor.joinPreviousEditBlock();
    } else {
        cursor.beginEditBlock();
    }
    cursor.setPosition(first.position());
    cursor.setPosition(last.position(), QTextCursor::KeepAnchor);
    // Merging leaves the blocks' other properties alone, and the last block is included though the
    // selection ends at its start.
    cursor.mergeBlockFormat(spacing);
    cursor.endEditBlock();
    if (nothingToUndo) {
        document.setUndoRedoEnabled(true);
    }
    // A block's length counts its separator: one at 10 with four letters has length 5, so the
    // range ends at 14, after its text.
    return std::pair(first.position(), last.position() + last.length() - 1);
}
