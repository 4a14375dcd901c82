/*
 * Builds one preview window and reuses it for each combination of theme and language. Every data
 * row calls the window's QML function show, waits, grabs the window, checks one background pixel
 * and saves the image under the row's tag. Data goes to a temporary folder that is set before the
 * engine exists and given up again during cleanup.
 */
#include "engine_setup.h"
#include "settings/settings_store.h"
#include "storage/app_paths.h"
#include "ui/i18n/i18n.h"
#include "ui/theme/theme_service.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// Renders a preview of the text styles, colours and controls in both themes
// and both languages and writes PNGs into VINTREL_SCREENSHOT_DIR (by default
// "screenshots" in the working folder) for people to look at.
class TestThemeScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void preview_data();
    void preview();

private:
    QTemporaryDir m_dataDir;
    QDir m_outputDir;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

void TestThemeScreenshots::initTestCase()
{
    QVERIFY(m_dataDir.isValid());
    AppPaths::setDataDirectory(m_dataDir.path());
    SettingsStore::resetInstance();
    m_outputDir.setPath(
        qEnvironmentVariable("VINTREL_SCREENSHOT_DIR", QDir::current().filePath("screenshots")));
    // Creates the output folder itself with any missing parents, and also succeeds when it already
    // exists.
    QVERIFY(m_outputDir.mkpath("."));

    // Qt Quick accepts a style only before Controls are loaded and a scene graph backend only
    // before the first window, so this precedes both.
    chooseStyleAndRenderer();
    m_engine = std::make_unique<QQmlEngine>();
    prepareEngine(*m_engine);
    QQmlComponent component(m_engine.get(), QUrl::fromLocalFile(QFINDTESTDATA("ThemePreview.qml")));
    // Null when creation fails or the root object is not a window; errorString explains only the
    // first case.
    m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
    QVERIFY2(m_window, qPrintable(component.errorString()));
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestThemeScreenshots::cleanupTestCase()
{
    // The window goes before the engine that created it, since its QML bindings still need that
    // engine.
    m_window.reset();
    m_engine.reset();
    SettingsStore::resetInstance();
    AppPaths::setDataDirectory(QString());
}

void TestThemeScreenshots::preview_data()
{
    QTest::addColumn<ThemeService::Mode>("mode");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QColor>("background");
    // The tag becomes part of the file name: this row writes theme-light-en.png.
    QTest::newRow("light-en") << ThemeService::Light << "English" << QColor("#FAFAFA");
    QTest::newRow("light-zh") << ThemeService::Light << "中文" << QColor("#FAFAFA");
    QTest::newRow("dark-en") << ThemeService::Dark << "English" << QColor("#303030");
    QTest::newRow("dark-zh") << ThemeService::Dark << "中文" << QColor("#303030");
}

void TestThemeScreenshots::preview()
{
    QFETCH(ThemeService::Mode, mode);
    QFETCH(QString, language);
    QFETCH(QColor, background);
    // Untyped QML function parameters are matched as QVariant, hence the wrapping of both
    // arguments.
    QMetaObject::invokeMethod(m_window.get(), "show", Q_ARG(QVariant, int(mode)),
                              Q_ARG(QVariant, language));
    // Runs the event loop so that the change can be drawn before the grab.
    QTest::qWait(200);
    const QImage image = m_window->grabWindow();
    QVERIFY(!image.isNull());
    // Measured on the image, whose size is in device pixels: an 800 by 600 image is sampled at
    // (798, 598), one pixel inside the last row and column.
    const QPoint corner(image.width() - 2, image.height() - 2);
    QCOMPARE(image.pixelColor(corner).name(), background.name());
    const QString file = m_outputDir.filePath(
        QStringLiteral("theme-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(image.save(file));
}

QTEST_MAIN(TestThemeScreenshots)
#include "test_theme_screenshots.moc"
