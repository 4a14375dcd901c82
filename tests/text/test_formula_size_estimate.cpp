/*
 * Checks the size estimated for a formula before typesetting against the size MathJax's result
 * takes. Each source goes once through the engine and once through the estimator, and
 * FormulaRaster turns both results into pixels with the same request, so the two sizes answer for
 * the same font. A second test gives broken or half-written sources to the estimator alone and
 * asks only for a usable box. The data functions supply the rows that the test functions of the
 * same name fetch.
 */
#include "ui/text/formula_raster.h"
#include "ui/text/formula_size_estimate.h"
#include "ui/text/mathjax_engine.h"

#include <QTest>

namespace {

// The reading view's text: 16 px, ascent 15, descent 4, x-height 8.
FormulaRequest request(const QString &source, bool display)
{
    FormulaRequest request;
    request.source = source;
    request.display = display;
    request.pixelSize = 16;
    request.ascent = 15;
    request.descent = 4;
    request.xHeight = 8;
    return request;
}

} // namespace

// The room reserved for a formula against the image MathJax's answer makes.
class TestFormulaSizeEstimate : public QObject {
    Q_OBJECT

private slots:
    void reservesAboutTheTypesetSize_data();
    void reservesAboutTheTypesetSize();
    void unfinishedSourceStillHasASize_data();
    void unfinishedSourceStillHasASize();

private:
    // QtTest runs the rows on one test object, so the engine is kept from row to row instead of
    // being loaded for each formula.
    MathJaxEngine m_mathJax;
};

void TestFormulaSizeEstimate::reservesAboutTheTypesetSize_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("display");

    const QList<std::pair<const char *, QString>> formulas{
        {"letter", QStringLiteral("x")},
        {"power", QStringLiteral("a^2+b^2=c^2")},
        {"subscripts", QStringLiteral("x_{i,j} = y_k")},
        {"fraction", QStringLiteral("\\frac{a}{b}")},
        {"nested fraction", QStringLiteral("\\frac{1}{1+\\frac{1}{x}}")},
        {"partial derivative", QStringLiteral("\\frac{\\partial f}{\\partial x}")},
        {"sum with limits", QStringLiteral("\\sum_{i=1}^{n} i^2")},
        {"integral", QStringLiteral("\\int_0^1 f(x)\\,dx")},
        {"root", QStringLiteral("\\sqrt{x^2+y^2}")},
        {"greek and functions", QStringLiteral("e^{i\\pi} + \\cos\\theta")},
        {"text", QStringLiteral("x \\text{ if } x > 0")},
        {"delimiters", QStringLiteral("\\left( \\frac{a}{b} \\right)^2")},
        {"matrix", QStringLiteral("\\begin{pmatrix} a & b \\\\ c & d \\end{pmatrix}")},
        {"long sum", QStringLiteral("(a+b)^n = \\sum_{k=0}^{n} \\binom{n}{k} a^k b^{n-k}")},
    };
    // Each formula gives two rows, such as "fraction, inline" and "fraction, display", since TeX
    // sets fractions and limits differently in the two styles. The values must follow the order of
    // the columns: source, then display.
    for (const auto &[name, source] : formulas) {
        QTest::addRow("%s, inline", name) << source << false;
        QTest::addRow("%s, display", name) << source << true;
    }
}

// Height decides whether the text below moves: within a fifth of a line. Width
// decides where lines wrap: within a third.
void TestFormulaSizeEstimate::reservesAboutTheTypesetSize()
{
    QFETCH(QString, source);
    QFETCH(bool, display);
    const FormulaRequest formula = request(source, display);

    const FormulaImage typeset =
        FormulaRaster::fromTypesetting(m_mathJax.tex2svg(source, display), formula);
    // The sizes are compared only after typesetting succeeded; otherwise the row ends here with
    // the error text.
    QVERIFY2(typeset.ok, qPrintable(typeset.error));
    const QSize reserved =
        FormulaRaster::place(FormulaSizeEstimate::of(source, display), formula).image;

    const QString sizes = QStringLiteral("typeset %1x%2, reserved %3x%4")
                              .arg(typeset.size.width())
                              .arg(typeset.size.height())
                              .arg(reserved.width())
                              .arg(reserved.height());
    const int line = 24;
    // Integer division makes the tolerance 24 / 5 = 4 pixels, too high or too low.
    QVERIFY2(std::abs(reserved.height() - typeset.size.height()) <= line / 5, qPrintable(sizes));
    // This tolerance grows with the formula: one typeset 100 pixels wide may be reserved 67 to 133
    // wide, as 100 / 3 is 33.
    QVERIFY2(std::abs(reserved.width() - typeset.size.width()) <= typeset.size.width() / 3,
             qPrintable(sizes));
}

void TestFormulaSizeEstimate::unfinishedSourceStillHasASize_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("empty") << QString();
    QTest::newRow("open group") << QStringLiteral("\\frac{a");
    QTest::newRow("stray close") << QStringLiteral("a}}b");
    QTest::newRow("lone backslash at the end") << QStringLiteral("a\\");
    QTest::newRow("script at the end") << QStringLiteral("x^");
    QTest::newRow("unclosed root option") << QStringLiteral("\\sqrt[3");
    QTest::newRow("unclosed environment") << QStringLiteral("\\begin{matrix} a & b \\\\");
    QTest::newRow("left without delimiter") << QStringLiteral("\\left");
    QTest::newRow("unclosed text") << QStringLiteral("\\text{abc");
}

// A formula being written or broken still gets a box, and reading it ends.
void TestFormulaSizeEstimate::unfinishedSourceStillHasASize()
{
    QFETCH(QString, source);
    for (const bool display : {false, true}) {
        const FormulaBox box = FormulaSizeEstimate::of(source, display);
        // Width may be zero, but height and depth must be positive even for the empty source, so
        // the box has room above and below the baseline.
        QVERIFY(box.width >= 0);
        QVERIFY(box.height > 0);
        QVERIFY(box.depth > 0);
    }
}

// No GUI application is needed: the metrics in the request are fixed numbers, not read from a
// font.
QTEST_GUILESS_MAIN(TestFormulaSizeEstimate)
#include "test_formula_size_estimate.moc"
