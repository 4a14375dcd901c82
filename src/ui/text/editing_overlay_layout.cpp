/*
 * Works out where bullets and formula images lie over the text. build() finds the first block in
 * the band by binary search, walks down until a block starts below it, and lets addBlock match
 * each block with the runs that overlap it. Both kinds of overlay get their line and x position
 * from linePlace. The runs must be in text order, since they are searched too, and the document
 * must be laid out.
 */
#include "editing_overlay_layout.h"

#include "editing_formulas.h"
#include "formula_image_provider.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace {

// The line's own coordinates are relative to the block, so users of this add origin.y() to
// line.y(); x already includes the origin.
struct LinePlace {
    QTextLine line;
    QPointF origin; // of the block's layout, in the document
    qreal x = 0;    // of the position, in the document
};

// The layout also holds the text an input method is composing, before the
// positions after it.
LinePlace linePlace(const QTextDocument &document, const QTextBlock &block, qsizetype position)
{
    const QTextLayout *layout = block.layout();
    int inBlock = int(position - block.position());
    // With three composed characters at position 5, position 4 stays where it is and position 5
    // becomes 8. Without this step, overlays later in the block would lag behind while composing.
    if (inBlock >= layout->preeditAreaPosition()) {
        inBlock += int(layout->preeditAreaText().size());
    }
    const QTextLine line = layout->lineForTextPosition(inBlock);
    const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft();
    return {line, origin, origin.x() + (line.isValid() ? line.cursorToX(inBlock) : 0)};
}

} // namespace

// The document, the runs and the formulas are held by reference and must outlive this object. The
// font is a copy, so making it bold leaves the caller's alone.
EditingOverlayLayout::EditingOverlayLayout(const QTextDocument &document,
                                           const QList<DisplayRun> &runs, EditingFormulas &formulas,
                                           const QFont &font)
    : m_document(document), m_runs(runs), m_formulas(formulas), m_boldFont(font)
{
    m_boldFont.setWeight(QFont::Bold);
}

QList<EditingOverlay> EditingOverlayLayout::build(qreal top, qreal bottom)
{
    m_overlays.clear();
    if (m_runs.isEmpty()) {
        return m_overlays;
    }
    const QAbstractTextDocumentLayout *layout = m_document.documentLayout();
    for (QTextBlock block = firstBlockBelow(top);
         block.isValid() && layout->blockBoundingRect(block).top() <= bottom;
         block = block.next()) {
        addBlock(block);
    }
    return m_overlays;
}

// Blocks are laid out top to bottom: a binary search by block number.
QTextBlock EditingOverlayLayout::firstBlockBelow(qreal top) const
{
    const QAbstractTextDocumentLayout *layout = m_document.documentLayout();
    // With blocks ending at 20, 40 and 60 and a top of 30, the middle block is kept as a
    // candidate, the first is ruled out, and block 1 is the answer. If all blocks end above top,
    // the last one is returned.
    int low = 0;
    int high = m_document.blockCount() - 1;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (layout->blockBoundingRect(m_document.findBlockByNumber(middle)).bottom() < top) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return m_document.findBlockByNumber(low);
}

// The bullets and formulas whose overlaid character lies in the block.
void EditingOverlayLayout::addBlock(const QTextBlock &block)
{
    const qsizetype start = block.position();
    // The length of a block counts its separator, which is left out here.
    const qsizetype end = start + block.length() - 1;
    // Finds the first run ending after the block's start: for runs [0, 5) and [5, 9) and a start
    // of 5, that is the second. The run may have begun in an earlier block, hence the checks
    // against start below.
    auto run = std::upper_bound(
        m_runs.cbegin(), m_runs.cend(), start,
        [](qsizetype offset, const DisplayRun &run) { return offset < run.rawEnd; });
    for (; run != m_runs.cend() && run->rawStart < end; ++run) {
        // The bullet goes over the last but one character of the marker: for a marker at [4, 8)
        // that is position 6.
        if (run->kind == DisplayRun::Kind::ListMarker && run->rawEnd - 2 >= start) {
            addBullet(block, run->rawEnd - 2);
        } else if (run->kind == DisplayRun::Kind::Formula && run->rawStart >= start) {
            if (const std::optional<EditingFormula> formula = m_formulas.find(*run)) {
                addFormula(block, run->rawStart, *formula);
            }
        }
    }
}

void EditingOverlayLayout::addBullet(const QTextBlock &block, qsizetype position)
{
    const LinePlace place = linePlace(m_document, block, position);
    const QFontMetricsF metrics(m_boldFont);
    EditingOverlay bullet;
    bullet.kind = EditingOverlay::Kind::Bullet;
    bullet.baseline = place.origin.y() + place.line.y() + place.line.ascent();
    // The box spans the bold font's height around the line's baseline: with a baseline at 30, an
    // ascent of 12 and a descent of 4 it runs from 18 to 34.
    bullet.box = QRectF(place.x, bullet.baseline - metrics.ascent(),
                        metrics.horizontalAdvance(QStringLiteral("\u2022")),
                        metrics.ascent() + metrics.descent());
    m_overlays.append(bullet);
}

void EditingOverlayLayout::addFormula(const QTextBlock &block, qsizetype position,
                                      const EditingFormula &formula)
{
    const LinePlace place = linePlace(m_document, block, position);
    const qreal lineTop = place.origin.y() + place.line.y();
    EditingOverlay image;
    image.kind = EditingOverlay::Kind::Formula;
    image.baseline = lineTop + place.line.ascent();
    const qreal top =
        formula.display
            ? lineTop + (place.line.ascent() + place.line.descent() - formula.inkHeight()) / 2 -
                  formula.inkTop
            : image.baseline - formula.baseline;
    image.box = QRectF(QPointF(place.x + formula.offset, top), formula.size);
    image.source = FormulaImageProvider::imageSource(formula.id);
    m_overlays.append(image);
}
