/*
 * Follows the theme from the stored setting to what QML screens read: the text form of a mode, the
 * mode a page starts in, how its bindings react to a choice, and the fonts. Page tests put the
 * stored mode, the application palette or VINTREL_OS in place before loadPage() when these decide
 * the starting values, then look at the page through read(). The palette and the environment
 * variable belong to the whole process, so they are put back after use. Two fallbacks run through
 * the data: no stored mode means dark, while an unknown text means system.
 */
#include "engine_setup.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "storage/app_paths.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/theme_service.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QJsonValue>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Lets ThemeMode travel through QVariant, which is how addColumn, newRow and QFETCH pass values.
Q_DECLARE_METATYPE(ThemeMode)

namespace {
// Undefined differs from a JSON null and from an empty string; the tests use it for a setting that
// has no value.
const QJsonValue nothingStored(QJsonValue::Undefined);

// What the screens read from the Theme and S singletons.
const QByteArray page = R"qml(
import QtQuick
import Vintrel

QtObject {
    property int mode: Theme.mode
    property bool dark: Theme.dark
    property color background: Theme.background
    property font cardContent: S.cardContent
    property real cardLineHeight: S.cardContentLineHeight
    property real cardLinePixels: S.cardContentLinePixels
    property font boldCaption: S.bold(S.caption)
    property string iconFont: Theme.iconFont
    function setMode(mode) { Theme.setMode(mode) }
}
)qml";

// Changes only the window colour of the current palette. In system mode this colour decides
// between light and dark.
QPalette paletteWithWindow(const QColor &window)
{
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, window);
    return palette;
}
} // namespace

class TestTheme : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void themeModeToStr_data();
    void themeModeToStr();
    void strToThemeMode_data();
    void strToThemeMode();
    void userThemeMode_data();
    void userThemeMode();
    void startingMode_data();
    void startingMode();
    void setModeSavesAndRebinds_data();
    void setModeSavesAndRebinds();
    void systemModeFollowsTheDevicePalette();
    void cardContentLineHeight_data();
    void cardContentLineHeight();
    void boldKeepsTheStyle();
    void embeddedFontsAreLoaded();

private:
    void store(const QJsonValue &mode);
    // Loads the page in a new engine; the errors, if any.
    QString loadPage();
    QVariant read(const char *name) const { return m_page->property(name); }

    // Destroyed from the bottom up: page, engine, directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_page;
};

void TestTheme::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    AppPaths::setDataDirectory(m_dir->path());
    SettingsStore::resetInstance();
}

void TestTheme::cleanup()
{
    m_page.reset();
    m_engine.reset();
    // Cleared here rather than in the test that sets it, because cleanup() also runs after a
    // failed comparison has left the test early.
    qunsetenv("VINTREL_OS");
    SettingsStore::resetInstance();
    AppPaths::setDataDirectory(QString());
    m_dir.reset();
}

void TestTheme::store(const QJsonValue &mode)
{
    storage::getStorage().write(SettingsKeys::userThemeMode, mode);
}

QString TestTheme::loadPage()
{
    m_engine = std::make_unique<QQmlEngine>();
    // Comes before the page is compiled, since its import of Vintrel is resolved against this
    // engine.
    prepareEngine(*m_engine);
    QQmlComponent component(m_engine.get());
    component.setData(page, QUrl(QStringLiteral("qrc:/test/Page.qml")));
    m_page.reset(component.create());
    // A failed page leaves m_page null, and read() must not be called then; comparing the returned
    // text first ends the test in time.
    return m_page ? QString() : component.errorString();
}

void TestTheme::themeModeToStr_data()
{
    QTest::addColumn<ThemeMode>("mode");
    QTest::addColumn<QString>("name");
    QTest::newRow("system") << ThemeMode::system << "system";
    QTest::newRow("light") << ThemeMode::light << "light";
    QTest::newRow("dark") << ThemeMode::dark << "dark";
}

void TestTheme::themeModeToStr()
{
    QFETCH(ThemeMode, mode);
    QFETCH(QString, name);
    QCOMPARE(ThemeService::themeModeToStr(mode), name);
    // The same row also checks the way back, so the three names survive a round trip.
    QCOMPARE(ThemeService::strToThemeMode(name), mode);
}

void TestTheme::strToThemeMode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ThemeMode>("mode");
    // Only the exact small-letter names count. "Dark" is not read as dark but falls back to
    // system, as do padded and prefixed forms.
    QTest::newRow("Dark, capital D") << "Dark" << ThemeMode::system;
    QTest::newRow("LIGHT") << "LIGHT" << ThemeMode::system;
    QTest::newRow("padded") << " light" << ThemeMode::system;
    QTest::newRow("prefixed") << "ThemeMode.dark" << ThemeMode::system;
    QTest::newRow("empty") << "" << ThemeMode::system;
}

void TestTheme::strToThemeMode()
{
    QFETCH(QString, text);
    QFETCH(ThemeMode, mode);
    QCOMPARE(ThemeService::strToThemeMode(text), mode);
}

void TestTheme::userThemeMode_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<ThemeMode>("mode");
    // A missing setting and an unknown one differ: nothing stored gives dark, whereas "Dark" with
    // a capital gives system.
    QTest::newRow("nothing stored") << nothingStored << ThemeMode::dark;
    QTest::newRow("light") << QJsonValue("light") << ThemeMode::light;
    QTest::newRow("system") << QJsonValue("system") << ThemeMode::system;
    QTest::newRow("Dark, capital D") << QJsonValue("Dark") << ThemeMode::system;
}

void TestTheme::userThemeMode()
{
    QFETCH(QJsonValue, stored);
    QFETCH(ThemeMode, mode);
    store(stored);
    // Reads the storage directly; no engine or page is needed for this.
    QCOMPARE(ThemeService::userThemeMode(), mode);
}

void TestTheme::startingMode_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<QColor>("deviceWindow");
    QTest::addColumn<ThemeService::Mode>("mode");
    QTest::addColumn<bool>("dark");
    // The rows for a fixed mode use a device of the opposite brightness, so a palette that wrongly
    // had a say would show: "light" on the dark grey 0x20 must still be light.
    const QColor lightDevice(Qt::white);
    const QColor darkDevice(0x20, 0x20, 0x20);
    QTest::newRow("nothing stored starts dark")
        << nothingStored << lightDevice << ThemeService::Dark << true;
    QTest::newRow("light") << QJsonValue("light") << darkDevice << ThemeService::Light << false;
    QTest::newRow("dark") << QJsonValue("dark") << lightDevice << ThemeService::Dark << true;
    QTest::newRow("system on a light device")
        << QJsonValue("system") << lightDevice << ThemeService::System << false;
    QTest::newRow("system on a dark device")
        << QJsonValue("system") << darkDevice << ThemeService::System << true;
    // The fallback is visible on screen: on a light device "Dark" ends up light, while "dark"
    // would be dark.
    QTest::newRow("Dark, capital D, is system")
        << QJsonValue("Dark") << lightDevice << ThemeService::System << false;
}

void TestTheme::startingMode()
{
    QFETCH(QJsonValue, stored);
    QFETCH(QColor, deviceWindow);
    QFETCH(ThemeService::Mode, mode);
    QFETCH(bool, dark);
    const QPalette original = QGuiApplication::palette();
    // Set before loading, because the page's first value of dark is what is tested.
    QGuiApplication::setPalette(paletteWithWindow(deviceWindow));
    store(stored);
    QCOMPARE(loadPage(), QString());
    QCOMPARE(read("mode").toInt(), int(mode));
    QCOMPARE(read("dark").toBool(), dark);
    QGuiApplication::setPalette(original);
}

void TestTheme::setModeSavesAndRebinds_data()
{
    QTest::addColumn<QJsonValue>("stored");
    // An int instead of ThemeService::Mode, so that a row can hold 7, which is no mode.
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<int>("rebinds");
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark to light")
        << QJsonValue("dark") << int(ThemeService::Light) << "light" << 1 << false;
    QTest::newRow("light to dark")
        << QJsonValue("light") << int(ThemeService::Dark) << "dark" << 1 << true;
    QTest::newRow("dark again") << QJsonValue("dark") << int(ThemeService::Dark) << "dark" << 0
                                << true;
    // The refused value leaves both the setting and the bindings alone: "light" stays stored and
    // nothing is rebound.
    QTest::newRow("no such mode") << QJsonValue("light") << 7 << "light" << 0 << false;
}

// The bindings of a page follow the stored mode at once, without a rebuild,
// and are not disturbed when the mode stays.
void TestTheme::setModeSavesAndRebinds()
{
    QFETCH(QJsonValue, stored);
    QFETCH(int, chosen);
    QFETCH(int, rebinds);
    QFETCH(bool, dark);
    store(stored);
    QCOMPARE(loadPage(), QString());
    // These change signals come from the QML page and have no C++ member to point to, hence the
    // SIGNAL text form.
    QSignalSpy modeRebound(m_page.get(), SIGNAL(modeChanged()));
    QSignalSpy backgroundRebound(m_page.get(), SIGNAL(backgroundChanged()));
    // Counts on Dark being the highest mode. The warning is announced only for values above it,
    // since an expected message that never arrives fails the test.
    if (chosen > int(ThemeService::Dark)) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No theme mode"));
    }
    QMetaObject::invokeMethod(m_page.get(), "setMode", Q_ARG(QVariant, chosen));
    QTEST(storage::getStorage().value(SettingsKeys::userThemeMode).toString(), "storedAfter");
    QCOMPARE(modeRebound.count(), rebinds);
    // The background has to move together with the mode: one change from dark to light, none when
    // dark is chosen again.
    QCOMPARE(backgroundRebound.count(), rebinds);
    QCOMPARE(read("dark").toBool(), dark);
}

void TestTheme::systemModeFollowsTheDevicePalette()
{
    const QPalette original = QGuiApplication::palette();
    QGuiApplication::setPalette(paletteWithWindow(Qt::white));
    store(QJsonValue("system"));
    QCOMPARE(loadPage(), QString());
    QVERIFY(!read("dark").toBool());
    // The page stays loaded while the device turns dark, so only its bindings can bring the new
    // value.
    QGuiApplication::setPalette(paletteWithWindow(QColor(0x30, 0x30, 0x30)));
    // Runs the event loop and checks again until the value is true or a few seconds have passed,
    // so the change need not arrive at once.
    QTRY_VERIFY(read("dark").toBool());
    QGuiApplication::setPalette(original);
}

void TestTheme::cardContentLineHeight_data()
{
    QTest::addColumn<QString>("os");
    QTest::addColumn<qreal>("lineHeight");
    // Desktop systems use 1.5 and mobile ones 1.4. At 15 pixels that makes lines of 22.5 and 21
    // pixels.
    QTest::newRow("linux") << "linux" << 1.5;
    QTest::newRow("windows") << "windows" << 1.5;
    QTest::newRow("macos") << "macos" << 1.5;
    QTest::newRow("android") << "android" << 1.4;
    QTest::newRow("ios") << "ios" << 1.4;
}

void TestTheme::cardContentLineHeight()
{
    QFETCH(QString, os);
    QFETCH(qreal, lineHeight);
    // Must be set before the page is loaded for the styles to see it.
    qputenv("VINTREL_OS", os.toUtf8());
    QCOMPARE(loadPage(), QString());
    const QFont font = read("cardContent").value<QFont>();
    QCOMPARE(font.pixelSize(), 15);
    QCOMPARE(font.weight(), QFont::Normal);
    QCOMPARE(font.family(), "Nunito");
    QCOMPARE(read("cardLineHeight").toReal(), lineHeight);
    QCOMPARE(read("cardLinePixels").toReal(), 15 * lineHeight);
}

void TestTheme::boldKeepsTheStyle()
{
    QCOMPARE(loadPage(), QString());
    // S.bold() was given the caption style and may change its weight only; size, letter spacing
    // and family are those of the caption.
    const QFont font = read("boldCaption").value<QFont>();
    QCOMPARE(font.weight(), QFont::Bold);
    QCOMPARE(font.pixelSize(), 12);
    // QFont keeps letter spacing in 1/64 pixel steps.
    QVERIFY(qAbs(font.letterSpacing() - 0.4) <= 1.0 / 64);
    QCOMPARE(font.family(), "Nunito");
}

void TestTheme::embeddedFontsAreLoaded()
{
    // Loading comes first, so that the fonts are looked at after the engine has been prepared.
    QCOMPARE(loadPage(), QString());
    QCOMPARE(read("iconFont").toString(), "Material Icons");
    // QFontInfo tells which font is really used after matching. QFont::family() would only repeat
    // the requested name, even if that font were absent.
    QCOMPARE(QFontInfo(QGuiApplication::font()).family(), "Nunito");
    const QStringList styles = QFontDatabase::styles("Nunito");
    // Checked by name because a missing face is easy to overlook: Qt would still draw the text
    // with the closest match.
    for (const char *style : {"Regular", "Italic", "Medium", "SemiBold", "Bold", "Bold Italic"}) {
        QVERIFY2(styles.contains(style), style);
    }
    QVERIFY(QFontDatabase::hasFamily(AppFonts::iconFamily()));
}

// Palettes and fonts need a GUI application, so the variant without one would not do here.
QTEST_MAIN(TestTheme)
#include "test_theme.moc"
