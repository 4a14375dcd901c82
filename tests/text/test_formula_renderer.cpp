#include "ui/text/formula_disk_cache.h"
#include "ui/text/formula_image_provider.h"
#include "ui/text/formula_renderer.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

FormulaRequest request(const QString &source, bool display, const QColor &colour = Qt::black)
{
    FormulaRequest request;
    request.source = source;
    request.display = display;
    request.pixelSize = 20;
    request.colour = colour;
    request.ascent = 18;
    request.descent = 4;
    request.xHeight = 10;
    return request;
}

bool hasPaintIn(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class TestFormulaRenderer : public QObject {
    Q_OBJECT

private slots:
    void typesetsWithMathJax();
};

// One MathJax engine for every check: loading it is slow.
void TestFormulaRenderer::typesetsWithMathJax()
{
    QTemporaryDir cacheFolder;
    const auto disk = std::make_shared<FormulaDiskCache>(cacheFolder.path());
    FormulaRenderer renderer(nullptr, nullptr, disk);
    QSignalSpy finished(&renderer, &FormulaRenderer::formulaFinished);
    const FormulaRequest fraction = request(QStringLiteral("\\frac{a}{b}"), true);
    const FormulaRequest unclosed = request(QStringLiteral("\\frac{a"), false);

    // Held, the requests wait without a worker; released, they are typeset.
    renderer.holdWorker();
    QVERIFY(!renderer.lookup(fraction));
    QVERIFY(!renderer.lookup(unclosed));
    QVERIFY(!renderer.lookup(fraction)); // queued once
    QTest::qWait(100);
    QVERIFY(finished.isEmpty());
    QVERIFY(!renderer.findChild<QThread *>());
    renderer.releaseWorker();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 30000);
    // The newest request first: it is the one on screen now.
    QCOMPARE(finished.at(0).at(0).toString(), unclosed.id());
    QCOMPARE(finished.at(1).at(0).toString(), fraction.id());

    const std::optional<FormulaImage> typeset = renderer.lookup(fraction);
    QVERIFY(typeset && typeset->ok);
    QVERIFY(typeset->size.height() > 2 * 20 * 0.5 * 2); // a display fraction: over two ex lines
    QCOMPARE(typeset->image.size(), typeset->size);
    QVERIFY(hasPaintIn(typeset->image, Qt::black));

    const std::optional<FormulaImage> failed = renderer.lookup(unclosed);
    QVERIFY(failed && !failed->ok);
    QVERIFY2(failed->error.contains(QStringLiteral("close brace")), qPrintable(failed->error));

    // Cached: answered at once, nothing typeset again.
    QCOMPARE(renderer.lookup(fraction)->image, typeset->image);
    QCoreApplication::processEvents();
    QCOMPARE(finished.size(), 2);

    // Another colour is another image, painted in that colour from the kept
    // drawing, without typesetting again.
    const FormulaRequest red = request(fraction.source, true, Qt::red);
    const std::optional<FormulaImage> redImage = renderer.lookup(red);
    QVERIFY(redImage && redImage->ok);
    QVERIFY(hasPaintIn(redImage->image, Qt::red));
    QVERIFY(!hasPaintIn(redImage->image, Qt::black));

    FormulaImageProvider provider(&renderer);
    QSize size;
    QCOMPARE(provider.requestImage(fraction.id(), &size, {}), typeset->image);
    QCOMPARE(size, typeset->image.size());
    QVERIFY(provider.requestImage(unclosed.id(), &size, {}).isNull());
    QVERIFY(provider.requestImage(QStringLiteral("unknown"), &size, {}).isNull());

    // The next run draws what this one typeset at once, errors included.
    FormulaRenderer restarted(nullptr, nullptr, disk);
    QSignalSpy restartedFinished(&restarted, &FormulaRenderer::formulaFinished);
    const std::optional<FormulaImage> kept = restarted.lookup(fraction);
    QVERIFY(kept && kept->ok);
    QCOMPARE(kept->image, typeset->image);
    const std::optional<FormulaImage> keptError = restarted.lookup(unclosed);
    QVERIFY(keptError && !keptError->ok);
    QCOMPARE(keptError->error, failed->error);
    QCoreApplication::processEvents();
    QCOMPARE(restartedFinished.size(), 0);
}

QTEST_MAIN(TestFormulaRenderer)
#include "test_formula_renderer.moc"
