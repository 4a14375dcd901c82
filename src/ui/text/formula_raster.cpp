#include "formula_raster.h"

#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <cmath>
#include <optional>

namespace {

struct SvgBox {
    qreal width = 0;  // in ex
    qreal height = 0; // in ex
    qreal depth = 0;  // below the baseline, in ex
};

// A length in ex of the root element's attribute or style property, such as
// width="2.5ex" or vertical-align: -0.5ex.
std::optional<qreal> exLength(const QString &rootTag, const QString &pattern)
{
    const QRegularExpression expression(pattern + QStringLiteral(R"((-?[0-9.]+)ex)"));
    const QRegularExpressionMatch match = expression.match(rootTag);
    bool ok = false;
    const qreal value = match.hasMatch() ? match.captured(1).toDouble(&ok) : 0;
    return ok ? std::optional<qreal>(value) : std::nullopt;
}

std::optional<SvgBox> svgBox(const QString &svg)
{
    const QString rootTag = svg.left(svg.indexOf(u'>') + 1);
    const auto width = exLength(rootTag, QStringLiteral(R"(\swidth=")"));
    const auto height = exLength(rootTag, QStringLiteral(R"(\sheight=")"));
    if (!width || !height) {
        return std::nullopt;
    }
    const auto drop = exLength(rootTag, QStringLiteral(R"(vertical-align:\s*)"));
    return SvgBox{*width, *height, drop ? -*drop : 0};
}

FormulaImage failure(const QString &error)
{
    FormulaImage image;
    image.error = error;
    return image;
}

} // namespace

FormulaImage FormulaRaster::paint(const QString &svg, const FormulaRequest &request)
{
    const std::optional<SvgBox> box = svgBox(svg);
    if (!box) {
        return failure(QStringLiteral("The formula image has no size"));
    }
    QString coloured = svg;
    coloured.replace(QStringLiteral("currentColor"), request.colour.name(QColor::HexRgb));
    QSvgRenderer renderer(coloured.toUtf8());
    if (!renderer.isValid()) {
        return failure(QStringLiteral("The formula image cannot be drawn"));
    }

    const qreal ex = request.pixelSize / 2.0;
    const qreal width = std::max(box->width * ex, 1.0);
    const qreal height = box->height * ex;
    const qreal depth = box->depth * ex;
    const qreal xHeight = request.xHeight;
    // The image needs this much more room above the formula than below it (or
    // below than above) for the formula's baseline to meet the text's, and it
    // must reach above the text's ascent and below its descent.
    const qreal padding = std::abs(2 * depth + xHeight / 2 - height);
    const qreal minimumHeight =
        std::max(2 * request.ascent - xHeight / 2, 2 * request.descent + xHeight / 2);
    const int totalHeight =
        std::max(1, int(std::ceil(std::max(height + padding, minimumHeight) - 1e-6)));
    const int totalWidth = int(std::ceil(width - 1e-6));
    const qreal imageAscent = (totalHeight + xHeight / 2) / 2;
    const qreal top = imageAscent - (height - depth);

    const qreal ratio = request.devicePixelRatio;
    FormulaImage result;
    result.ok = true;
    result.size = QSize(totalWidth, totalHeight);
    result.image =
        QImage(QSize(int(std::ceil(totalWidth * ratio)), int(std::ceil(totalHeight * ratio))),
               QImage::Format_ARGB32_Premultiplied);
    result.image.setDevicePixelRatio(ratio);
    result.image.fill(Qt::transparent);
    QPainter painter(&result.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(request.colour.alphaF());
    renderer.render(&painter, QRectF(0, top, width, height));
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
