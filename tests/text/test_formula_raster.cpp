/*
 * Checks how an SVG formula is painted into an image whose height puts the formula's baseline
 * level with that of the surrounding text. The helpers build a solid box as the formula and a
 * request with the text's measurements, so the painted rows show directly where the formula
 * landed. Tests compare those rows, the image size and the colours with values worked out by hand,
 * also at a doubled pixel ratio.
 */
#include "ui/text/formula_raster.h"

#include <QTest>

namespace {

// A formula box filled with currentColor, sized like MathJax's output.
QString svg(const QString &width, const QString &height, const QString &verticalAlign)
{
    const QString style = verticalAlign.isEmpty()
                              ? QString()
                              : QStringLiteral(" style=\"vertical-align: %1;\"").arg(verticalAlign);
    // With preserveAspectRatio off, the rectangle fills the whole box whatever its proportions, so
    // the painted area is exactly the formula's width and height.
    return QStringLiteral("<svg%1 xmlns=\"http://www.w3.org/2000/svg\" width=\"%2\" height=\"%3\" "
                          "viewBox=\"0 0 100 100\" preserveAspectRatio=\"none\">"
                          "<rect width=\"100\" height=\"100\" fill=\"currentColor\"/></svg>")
        .arg(style, width, height);
}

FormulaRequest request(qreal ascent, qreal descent, qreal xHeight)
{
    FormulaRequest request;
    request.source = QStringLiteral("x");
    request.pixelSize = 20; // 1 ex = 10 px
    request.colour = QColor(0x20, 0x60, 0xa0);
    request.ascent = ascent;
    request.descent = descent;
    request.xHeight = xHeight;
    return request;
}

// The first and last rows with paint in the image's first column.
std::pair<int, int> paintedRows(const QImage &image)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (qAlpha(image.pixel(0, y)) > 128) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    return {first, last};
}

} // namespace

class TestFormulaRaster : public QObject {
    Q_OBJECT

private slots:
    void placesTheFormulaOnTheBaseline_data();
    void placesTheFormulaOnTheBaseline();
    void paintsInTheRequestedColour();
    void drawsForTheDevicePixelRatio();
    void svgWithoutSizeFails();
};

void TestFormulaRaster::placesTheFormulaOnTheBaseline_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("verticalAlign");
    QTest::addColumn<qreal>("descent"); // of the text; its ascent is 18
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("top"); // first painted row

    // Text: ascent 18, x-height 10. The image's ascent is (height + 5) / 2;
    // the formula's baseline must be there, and the image at least 31 high
    // (2 * descent + 5 when that is more).
    QTest::newRow("small formula: as tall as the text needs")
        << "4ex"
        << "2ex"
        << "-0.5ex" << 4.0 << QSize(40, 31) << 3;
    QTest::newRow("without depth") << "1ex"
                                   << "1.5ex"
                                   << "" << 4.0 << QSize(10, 31) << 3;
    QTest::newRow("text reaching far down") << "1ex"
                                            << "1.5ex"
                                            << "" << 14.0 << QSize(10, 33) << 4;
    // The box reaches 40 above the baseline, so (height + 5) / 2 = 40 gives 75. Below, 35 rows are
    // available for a depth of 20, and the rest is padding.
    QTest::newRow("tall formula: padded below") << "3ex"
                                                << "6ex"
                                                << "-2ex" << 4.0 << QSize(30, 75) << 0;
    // The depth of 30 decides: (height - 5) / 2 = 30 gives 65 and a baseline at 35. The box rises
    // only 10 above it and starts at row 25.
    QTest::newRow("deep formula: padded above") << "2ex"
                                                << "4ex"
                                                << "-3ex" << 4.0 << QSize(20, 65) << 25;
    QTest::newRow("balanced: no padding") << "2ex"
                                          << "4ex"
                                          << "-1.75ex" << 4.0 << QSize(20, 40) << 0;
    QTest::newRow("fractional width rounds up") << "1.25ex"
                                                << "2ex"
                                                << "-0.5ex" << 4.0 << QSize(13, 31) << 3;
}

void TestFormulaRaster::placesTheFormulaOnTheBaseline()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, verticalAlign);
    QFETCH(qreal, descent);
    QFETCH(QSize, size);
    QFETCH(int, top);

    const FormulaImage image =
        FormulaRaster::paint(svg(width, height, verticalAlign), request(18, descent, 10));
    QVERIFY(image.ok);
    QCOMPARE(image.size, size);
    QCOMPARE(image.image.size(), size);
    const auto [first, last] = paintedRows(image.image);
    QCOMPARE(first, top);
    // Taking off "ex" and multiplying by 10 gives the box's height in pixels, so padding must
    // neither stretch nor crop the formula.
    QCOMPARE(last - first + 1, int(height.chopped(2).toDouble() * 10));
}

void TestFormulaRaster::paintsInTheRequestedColour()
{
    const FormulaRequest wanted = request(18, 4, 10);
    const FormulaImage image = FormulaRaster::paint(svg("4ex", "2ex", "-0.5ex"), wanted);
    // The box covers rows 3 to 22 of 31, so row 10 lies inside it and row 28 in the padding.
    QCOMPARE(image.image.pixelColor(20, 10), wanted.colour);
    QCOMPARE(image.image.pixelColor(20, 28).alpha(), 0); // the padding below
}

void TestFormulaRaster::drawsForTheDevicePixelRatio()
{
    FormulaRequest wanted = request(18, 4, 10);
    wanted.devicePixelRatio = 2;
    const FormulaImage image = FormulaRaster::paint(svg("4ex", "2ex", "-0.5ex"), wanted);
    // The size reported for layout stays in logical pixels, while the picture has twice as many in
    // each direction.
    QCOMPARE(image.size, QSize(40, 31));
    QCOMPARE(image.image.size(), QSize(80, 62));
    QCOMPARE(image.image.devicePixelRatio(), 2.0);
    const auto [first, last] = paintedRows(image.image);
    // Rows 3 to 22 become 6 to 45: the start doubles to 6, and 40 painted rows follow.
    QCOMPARE(first, 6);
    QCOMPARE(last, 45);
}

void TestFormulaRaster::svgWithoutSizeFails()
{
    // A percentage width and no height give no size in ex to paint at, so the result has to be a
    // failure with a message.
    const FormulaImage image = FormulaRaster::paint(
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\"></svg>"),
        request(18, 4, 10));
    QVERIFY(!image.ok);
    QVERIFY(!image.error.isEmpty());
}

QTEST_MAIN(TestFormulaRaster)
#include "test_formula_raster.moc"
