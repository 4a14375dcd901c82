/*
 * Turns a formula run into an image plus the room it takes in the text. The style and the text
 * width are set first; find then builds a request from the run, asks the lookup for the image,
 * measures its inked rows and fits the result to the width. While the lookup has no good image the
 * answer is empty, so the caller has to ask again later. Ids and ink rows are remembered between
 * calls and depend on the style, but not on the text width.
 */
#include "editing_formulas.h"

#include "formula_lookup.h"
#include "markup/display_run.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace {

// A formula fills at most the text's width less this, so that its line never
// breaks before it.
constexpr qreal widthMargin = 1;

} // namespace

// Fills the part of a request that all formulas share; request() copies it and adds the source.
// Both tables are emptied because their ids were made from requests in the old style.
void EditingFormulas::setStyle(const EditingStyle &style)
{
    const QFontMetricsF metrics(style.font);
    FormulaRequest request;
    request.pixelSize = QFontInfo(style.font).pixelSize();
    request.colour = style.textColor;
    request.ascent = metrics.ascent();
    request.descent = metrics.descent();
    request.xHeight = metrics.xHeight();
    request.devicePixelRatio = style.devicePixelRatio;
    m_requestStyle = request;
    m_ids.clear();
    m_inkRows.clear();
}

void EditingFormulas::setLookup(FormulaLookup *lookup)
{
    m_lookup = lookup;
}

void EditingFormulas::setTextWidth(qreal width)
{
    m_textWidth = width;
}

std::optional<EditingFormula> EditingFormulas::find(const DisplayRun &run)
{
    if (run.kind != DisplayRun::Kind::Formula || !run.typeset || !m_lookup) {
        return std::nullopt;
    }
    const std::optional<FormulaImage> image = m_lookup->lookup(request(run));
    if (!image || !image->ok) {
        return std::nullopt;
    }
    EditingFormula formula;
    formula.id = id(run);
    formula.size = image->size;
    formula.display = run.isBlock;
    // The renderer pads an image so that the formula's baseline lies a quarter
    // of the x-height above its middle.
    formula.baseline = (image->size.height() + m_requestStyle.xHeight / 2) / 2;
    // This has to come before place(): the rows are remembered unscaled, and place() shrinks only
    // this copy, so a new text width needs no new scan.
    std::tie(formula.inkTop, formula.inkBottom) =
        inkRows(formula.id, image->image, formula.baseline);
    place(formula);
    return formula;
}

QString EditingFormulas::id(const DisplayRun &run)
{
    // The prefix keeps the two forms of one source apart: "x" is stored as "ix" inline and as "dx"
    // for a block.
    const QString key = (run.isBlock ? QStringLiteral("d") : QStringLiteral("i")) + run.formula;
    auto found = m_ids.constFind(key);
    if (found == m_ids.constEnd()) {
        found = m_ids.insert(key, request(run).id());
    }
    return *found;
}

FormulaRequest EditingFormulas::request(const DisplayRun &run) const
{
    FormulaRequest request = m_requestStyle;
    request.source = run.formula;
    request.display = run.isBlock;
    return request;
}

// The first and past the last row with any ink; an image without ink gives
// an empty band at the baseline.
std::pair<qreal, qreal> EditingFormulas::inkRows(const QString &id, const QImage &image,
                                                 qreal baseline)
{
    const auto found = m_inkRows.constFind(id);
    if (found != m_inkRows.constEnd()) {
        return *found;
    }
    // The scan below reads each row as 32-bit QRgb values, which only holds for a format like this
    // one.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto inked = [&pixels](int row) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(row));
        return std::any_of(line, line + pixels.width(), [](QRgb pixel) { return qAlpha(pixel); });
    };
    int top = 0;
    while (top < pixels.height() && !inked(top)) {
        ++top;
    }
    int bottom = pixels.height();
    while (bottom > top && !inked(bottom - 1)) {
        --bottom;
    }
    // Rows are counted in device pixels but kept in logical ones: rows 4 to 20 at a ratio of 2
    // become 2 to 10.
    const qreal ratio = pixels.devicePixelRatio();
    const std::pair<qreal, qreal> rows =
        top < bottom ? std::pair(top / ratio, bottom / ratio) : std::pair(baseline, baseline);
    m_inkRows.insert(id, rows);
    return rows;
}

// Shrinks a formula wider than the text, and centres a block formula.
void EditingFormulas::place(EditingFormula &formula) const
{
    // A text width of 0 or less makes this negative, which turns off both shrinking and centring.
    // With a width of 101, a formula 200 wide is halved to 100, while a block formula 40 wide gets
    // an advance of 100 and an offset of 30.
    const qreal available = m_textWidth - widthMargin;
    if (available > 0 && formula.size.width() > available) {
        const qreal scale = available / formula.size.width();
        formula.size *= scale;
        formula.baseline *= scale;
        formula.inkTop *= scale;
        formula.inkBottom *= scale;
    }
    formula.advance = formula.size.width();
    if (formula.display && available > formula.advance) {
        formula.advance = std::floor(available);
        formula.offset = (formula.advance - formula.size.width()) / 2;
    }
}
