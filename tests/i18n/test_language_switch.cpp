/*
 * Runs a small QML page against real settings storage and checks that a change of language reaches
 * what depends on it: the page's bindings, texts translated in C++, the default QLocale and the
 * stored setting. A test first writes the starting language, then loads the page in a new engine,
 * and only then changes the language through I18n or from QML. That order matters, because the
 * page is expected to show the stored language as soon as it is loaded. The engine, page and data
 * directory are made anew for a test and taken down in cleanup().
 */
#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "storage/app_paths.h"
#include "ui/i18n/i18n.h"
#include "ui/i18n/locale_choice.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The module of the singleton I18n, linked in statically.
Q_IMPORT_QML_PLUGIN(Vintrel_I18nPlugin)

namespace {
// Texts as the screens show them: plain keys, a key with a trailing space, a
// text without a row and a filled placeholder.
const QByteArray page = R"qml(
import QtQml
import Vintrel.I18n

QtObject {
    property string surfing: qsTranslate("Messages", "Surfing")
    property string links: qsTranslate("Messages", "Links ")
    property string failed: qsTranslate("Messages", "(failed)")
    property string created: I18n.fill(
        qsTranslate("Messages", "Project @project already created"), { project: "读书" })
    property bool zh: I18n.isZh
    property string language: I18n.language
    function choose(language) { I18n.language = language }
}
)qml";
} // namespace

// Qt Test calls init() and cleanup() around each data row, not once per test function, so rows
// cannot see each other's stored language.
class TestLanguageSwitch : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsInTheStoredLanguage_data();
    void startsInTheStoredLanguage();
    void switchesAtRuntime();
    void choiceIsAnnouncedOnce_data();
    void choiceIsAnnouncedOnce();
    void switchReachesCppTexts_data();
    void switchReachesCppTexts();
    void unknownLanguageIsRefused();
    void systemFollowsTheDevice();
    void deviceLocaleChangeWhileRunning();

private:
    // Writes to storage without going through I18n. Call it before loadPage(), since it tells a
    // running I18n nothing.
    void storeLanguage(const QString &language);
    // Loads the page in a new engine with its own I18n; the errors, if any.
    QString loadPage();
    // Needs a page: m_page is null until loadPage() has succeeded. Tests therefore compare
    // loadPage() with an empty string first, and a failed QCOMPARE leaves the test function.
    QString text(const char *name) const;

    // Members are destroyed in reverse order, so the page goes before its engine and the engine
    // before the directory, as in cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_page;
    // Belongs to the current m_engine and is not deleted here; usable only between loadPage() and
    // cleanup().
    I18n *m_i18n = nullptr;
};

void TestLanguageSwitch::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The directory is redirected before the reset, so a store made afterwards cannot pick up the
    // previous path.
    AppPaths::setDataDirectory(m_dir->path());
    SettingsStore::resetInstance();
}

void TestLanguageSwitch::cleanup()
{
    // The page lives in the engine's context and must go first.
    m_page.reset();
    m_engine.reset();
    m_i18n = nullptr;
    // Switching the language changes the default QLocale, which belongs to the process and
    // outlives the engine. Without this line the next test would start with the last language's
    // locale.
    QLocale::setDefault(QLocale::system());
    SettingsStore::resetInstance();
    AppPaths::setDataDirectory(QString());
    m_dir.reset();
}

void TestLanguageSwitch::storeLanguage(const QString &language)
{
    storage::getStorage().write(SettingsKeys::language, language);
}

QString TestLanguageSwitch::loadPage()
{
    m_engine = std::make_unique<QQmlEngine>();
    // Attached before the page is created, because the page's bindings read I18n during creation.
    m_i18n = &I18n::attachEngine(*m_engine);
    QQmlComponent component(m_engine.get());
    component.setData(page, QUrl(QStringLiteral("qrc:/test/Page.qml")));
    m_page.reset(component.create());
    // create() returns null when the page does not compile. Returning the error text makes the
    // caller's QCOMPARE print the reason.
    return m_page ? QString() : component.errorString();
}

QString TestLanguageSwitch::text(const char *name) const
{
    return m_page->property(name).toString();
}

void TestLanguageSwitch::startsInTheStoredLanguage_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("links");
    QTest::addColumn<QString>("created");
    // The stored value is the language's own name, not a locale code. In English the key is itself
    // the text, so "Links " keeps its trailing space.
    QTest::newRow("中文") << "中文"
                          << "引用数"
                          << "项目 读书 已存在";
    QTest::newRow("English") << "English"
                             << "Links "
                             << "Project 读书 already created";
}

void TestLanguageSwitch::startsInTheStoredLanguage()
{
    QFETCH(QString, stored);
    QFETCH(QString, links);
    QFETCH(QString, created);
    storeLanguage(stored);
    QCOMPARE(loadPage(), QString());
    QCOMPARE(text("language"), stored);
    QCOMPARE(text("links"), links);
    QCOMPARE(text("created"), created);
    QCOMPARE(text("failed"), "(failed)");
}

void TestLanguageSwitch::switchesAtRuntime()
{
    storeLanguage("English");
    QCOMPARE(loadPage(), QString());
    // The spy starts after loading, so it counts only changes made by the test.
    QSignalSpy changed(m_i18n, &I18n::languageChanged);

    m_i18n->setLanguage("中文");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(settings::getStoredLanguage(), "中文");
    QCOMPARE(text("language"), "中文");
    QVERIFY(m_page->property("zh").toBool());
    QCOMPARE(text("surfing"), "漫步");
    QCOMPARE(text("links"), "引用数");
    QCOMPARE(text("failed"), "(failed)");
    QCOMPARE(text("created"), "项目 读书 已存在");
    QCOMPARE(QLocale().name(), "zh_CN");

    // The way back matters too: the Chinese texts must give way to the plain keys.
    m_i18n->setLanguage("English");
    QCOMPARE(settings::getStoredLanguage(), "English");
    QVERIFY(!m_page->property("zh").toBool());
    QCOMPARE(text("surfing"), "Surfing");
    QCOMPARE(text("links"), "Links ");
    QCOMPARE(text("created"), "Project 读书 already created");
    QCOMPARE(QLocale().name(), "en_US");
}

void TestLanguageSwitch::choiceIsAnnouncedOnce_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("announcements");
    QTest::addColumn<QString>("surfing");
    QTest::newRow("English to 中文") << "English"
                                     << "中文" << 1 << "漫步";
    QTest::newRow("中文 to English") << "中文"
                                     << "English" << 1 << "Surfing";
    QTest::newRow("中文 again") << "中文"
                                << "中文" << 0 << "漫步";
    QTest::newRow("English again") << "English"
                                   << "English" << 0 << "Surfing";
}

// Choosing from QML stores the language; the page's bindings follow a new
// language and are left alone for the same one.
void TestLanguageSwitch::choiceIsAnnouncedOnce()
{
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    storeLanguage(stored);
    QCOMPARE(loadPage(), QString());
    QSignalSpy changed(m_i18n, &I18n::languageChanged);
    // A QML function's untyped parameter is a QVariant to the meta-object system, so the argument
    // has to be wrapped as one for the call to match.
    QMetaObject::invokeMethod(m_page.get(), "choose", Q_ARG(QVariant, chosen));
    // QTEST needs the column's exact type, hence the cast to int.
    QTEST(int(changed.count()), "announcements");
    QCOMPARE(settings::getStoredLanguage(), chosen);
    QCOMPARE(text("language"), chosen);
    QTEST(text("surfing"), "surfing");
}

void TestLanguageSwitch::switchReachesCppTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("中文, row") << "中文"
                               << "New added"
                               << "新增";
    QTest::newRow("中文, row with a trailing space") << "中文"
                                                     << "Links "
                                                     << "引用数";
    QTest::newRow("中文, no row") << "中文"
                                  << "(failed)"
                                  << "(failed)";
    QTest::newRow("English, row") << "English"
                                  << "Links "
                                  << "Links ";
    QTest::newRow("English, no row") << "English"
                                     << "(failed)"
                                     << "(failed)";
}

void TestLanguageSwitch::switchReachesCppTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    // Starts in the other language, so that setLanguage() makes a real change: the row for
    // "English" begins with "中文" stored.
    storeLanguage(language == "中文" ? "English" : "中文");
    QCOMPARE(loadPage(), QString());
    m_i18n->setLanguage(language);
    QCOMPARE(QCoreApplication::translate("Messages", qUtf8Printable(key)), shown);
}

void TestLanguageSwitch::unknownLanguageIsRefused()
{
    storeLanguage("中文");
    QCOMPARE(loadPage(), QString());
    QSignalSpy changed(m_i18n, &I18n::languageChanged);
    // Has to precede the call. The text must match exactly, and the test fails if the warning
    // never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         "Unknown language fr, expected one of System, 中文, English");
    m_i18n->setLanguage("fr");
    QCOMPARE(changed.count(), 0);
    // Reads the raw setting, so a stored "fr" would show up here.
    QCOMPARE(storage::getStorage().value(SettingsKeys::language).toString(), "中文");
    QCOMPARE(text("links"), "引用数");
}

void TestLanguageSwitch::systemFollowsTheDevice()
{
    storeLanguage("中文");
    QCOMPARE(loadPage(), QString());
    m_i18n->setLanguage("System");
    // The expectation comes from the machine's own locale, so the test can run on a Chinese or any
    // other device.
    const bool deviceChinese = isChineseLocale(QLocale::system());
    QCOMPARE(m_i18n->isZh(), deviceChinese);
    QCOMPARE(text("links"), deviceChinese ? "引用数" : "Links ");
    QCOMPARE(QLocale(), QLocale::system());
}

void TestLanguageSwitch::deviceLocaleChangeWhileRunning()
{
    // On a Chinese device the texts would be the same before and after the event, which would
    // prove nothing.
    if (isChineseLocale(QLocale::system())) {
        QSKIP("needs a device whose language is not Chinese");
    }
    storeLanguage("中文");
    QCOMPARE(loadPage(), QString());
    QCOMPARE(text("links"), "引用数");
    QEvent localeChange(QEvent::LocaleChange);
    // sendEvent() delivers the event before it returns, so the texts can be compared at once.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &localeChange);
    // The texts now follow the device while the chosen language stays: "引用数" turns into "Links ",
    // yet language() still gives "中文".
    QCOMPARE(text("links"), "Links ");
    QVERIFY(!m_i18n->isZh());
    QCOMPARE(m_i18n->language(), "中文");
}

QTEST_GUILESS_MAIN(TestLanguageSwitch)
#include "test_language_switch.moc"
