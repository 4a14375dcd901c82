/*
 * Draws a typeset SVG into an image that lines up with the surrounding text. fromTypesetting
 * passes errors through and hands good answers to paint, which reads the size from the root tag,
 * has place() work out the padding, and renders in the text's colour. Sizes go from ex to logical
 * pixels in place() and to device pixels only when the image is created.
 */
#include "formula_raster.h"

#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <cmath>
#include <optional>

namespace {

// A length in ex of the root element's attribute or style property, such as
// width="2.5ex" or vertical-align: -0.5ex.
std::optional<qreal> exLength(const QString &rootTag, const QString &pattern)
{
    // Only lengths in ex match, so a width in another unit counts as absent, as does a number that
    // does not parse, such as "1.2.3".
    const QRegularExpression expression(pattern + QStringLiteral(R"((-?[0-9.]+)ex)"));
    const QRegularExpressionMatch match = expression.match(rootTag);
    bool ok = false;
    const qreal value = match.hasMatch() ? match.captured(1).toDouble(&ok) : 0;
    return ok ? std::optional<qreal>(value) : std::nullopt;
}

std::optional<FormulaBox> svgBox(const QString &svg)
{
    // Cutting after the first ">" keeps the widths and heights of inner elements out of the
    // search.
    const QString rootTag = svg.left(svg.indexOf(u'>') + 1);
    const auto width = exLength(rootTag, QStringLiteral(R"(\swidth=")"));
    const auto height = exLength(rootTag, QStringLiteral(R"(\sheight=")"));
    if (!width || !height) {
        return std::nullopt;
    }
    // The SVG's height includes the part below the baseline: a height of 2ex with a vertical-align
    // of -0.5ex gives a height of 1.5 and a depth of 0.5.
    const auto drop = exLength(rootTag, QStringLiteral(R"(vertical-align:\s*)"));
    const qreal depth = drop ? -*drop : 0;
    return FormulaBox{*width, *height - depth, depth};
}

FormulaImage failure(const QString &error)
{
    FormulaImage image;
    image.error = error;
    return image;
}

} // namespace

// For example, with a pixel size of 20, a box 2.5 wide, 1.5 high and 0.5 deep measures 25 by 20.
// With an x-height of 8, an ascent of 16 and a descent of 4, the padding is 6 and the minimum
// height 28, so the image is 25 by 28. Its baseline is at 16 and the formula starts at 1.
FormulaRaster::Placement FormulaRaster::place(const FormulaBox &box, const FormulaRequest &request)
{
    const qreal ex = request.pixelSize / 2.0;
    Placement placement;
    placement.formula = QSizeF(std::max(box.width * ex, 1.0), (box.height + box.depth) * ex);
    const qreal depth = box.depth * ex;
    const qreal xHeight = request.xHeight;
    // The image needs this much more room above the formula than below it (or
    // below than above) for the formula's baseline to meet the text's, and it
    // must reach above the text's ascent and below its descent.
    const qreal padding = std::abs(2 * depth + xHeight / 2 - placement.formula.height());
    const qreal minimumHeight =
        std::max(2 * request.ascent - xHeight / 2, 2 * request.descent + xHeight / 2);
    // The small subtraction keeps rounding noise from adding a pixel: 20.0000001 stays 20.
    const int totalHeight = std::max(
        1, int(std::ceil(std::max(placement.formula.height() + padding, minimumHeight) - 1e-6)));
    placement.image = QSize(int(std::ceil(placement.formula.width() - 1e-6)), totalHeight);
    const qreal imageAscent = (totalHeight + xHeight / 2) / 2;
    placement.top = imageAscent - (placement.formula.height() - depth);
    return placement;
}

FormulaImage FormulaRaster::paint(const QString &svg, const FormulaRequest &request)
{
    const std::optional<FormulaBox> box = svgBox(svg);
    if (!box) {
        return failure(QStringLiteral("The formula image has no size"));
    }
    QString coloured = svg;
    // The colour goes in without its alpha, which the painter's opacity supplies further down.
    coloured.replace(QStringLiteral("currentColor"), request.colour.name(QColor::HexRgb));
    QSvgRenderer renderer(coloured.toUtf8());
    if (!renderer.isValid()) {
        return failure(QStringLiteral("The formula image cannot be drawn"));
    }

    const Placement placement = place(*box, request);
    const qreal ratio = request.devicePixelRatio;
    FormulaImage result;
    result.ok = true;
    result.size = placement.image;
    // Rounding up keeps the edge at fractional ratios: 25 logical pixels at 1.5 become 38.
    result.image = QImage(QSize(int(std::ceil(placement.image.width() * ratio)),
                                int(std::ceil(placement.image.height() * ratio))),
                          QImage::Format_ARGB32_Premultiplied);
    // Set before painting starts, so that the painter takes the logical coordinates of the
    // placement.
    result.image.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised pixels, which would show around the formula.
    result.image.fill(Qt::transparent);
    QPainter painter(&result.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(request.colour.alphaF());
    renderer.render(&painter, QRectF(QPointF(0, placement.top), placement.formula));
    return result;
}

FormulaImage FormulaRaster::fromTypesetting(const MathJaxEngine::Result &result,
                                            const FormulaRequest &request)
{
    if (result.ok) {
        return paint(result.svg, request);
    }
    FormulaImage image;
    image.error = result.error;
    return image;
}
