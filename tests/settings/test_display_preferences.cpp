/*
 * Checks that five display preferences store what they are set to and signal real changes only,
 * where a change is measured against the value as the preference reads it, not the raw stored one.
 * A table row names a settings key, which preferences() turns into a setter and a signal; the test
 * writes the old value, sets the new one, then compares the signal count and the stored value.
 * Each row gets a new data directory and a reset SettingsStore, while the DisplayPreferences
 * object is not reset.
 */
#include "settings/display_preferences.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "storage/app_paths.h"

#include <QJsonValue>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {
// Undefined is how QJsonValue expresses a missing value; Null would be a value that JSON can
// store.
const QJsonValue absent(QJsonValue::Undefined);

// A preference by its settings key: how to set it and what announces it.
struct Preference {
    // QVariant lets one table column carry numbers, texts and booleans; the lambda converts to the
    // type its setter takes.
    std::function<void(const QVariant &)> set;
    void (DisplayPreferences::*changed)();
};

const QMap<QString, Preference> &preferences()
{
    DisplayPreferences &p = DisplayPreferences::instance();
    // Built once and used for all rows. The lambdas refer to the singleton itself, so instance()
    // must return the same object throughout.
    static const QMap<QString, Preference> byKey{
        {SettingsKeys::userThemeMode,
         {[&p](const QVariant &v) { p.setThemeMode(ThemeMode(v.toInt())); },
          &DisplayPreferences::themeModeChanged}},
        {SettingsKeys::language,
         {[&p](const QVariant &v) { p.setLanguage(v.toString()); },
          &DisplayPreferences::languageChanged}},
        {SettingsKeys::cardDisplayLines,
         {[&p](const QVariant &v) { p.setContentLines(v.toInt()); },
          &DisplayPreferences::contentLinesChanged}},
        {SettingsKeys::cardTitleLines,
         {[&p](const QVariant &v) { p.setTitleLines(v.toInt()); },
          &DisplayPreferences::titleLinesChanged}},
        {SettingsKeys::detailCardMode,
         {[&p](const QVariant &v) { p.setDetailCardMode(v.toBool()); },
          &DisplayPreferences::detailCardModeChanged}},
    };
    return byKey;
}
} // namespace

class TestDisplayPreferences : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void changesAreAnnouncedOnce_data();
    void changesAreAnnouncedOnce();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDisplayPreferences::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The directory is set before the store is reset, so a store created afterwards starts from
    // the new, empty one.
    AppPaths::setDataDirectory(m_dir->path());
    SettingsStore::resetInstance();
}

void TestDisplayPreferences::cleanup()
{
    // The store goes before its directory is deleted, so that none is left working on removed
    // files.
    SettingsStore::resetInstance();
    AppPaths::setDataDirectory(QString());
    m_dir.reset();
}

void TestDisplayPreferences::changesAreAnnouncedOnce_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("before");
    QTest::addColumn<QVariant>("chosen");
    QTest::addColumn<int>("announcements");
    QTest::addColumn<QJsonValue>("stored");
    const QString theme = SettingsKeys::userThemeMode;
    const QString language = SettingsKeys::language;
    const QString contentLines = SettingsKeys::cardDisplayLines;
    const QString titleLines = SettingsKeys::cardTitleLines;
    const QString detail = SettingsKeys::detailCardMode;
    // Modes travel as ints because the setter's lambda reads toInt(), although storage holds them
    // as text.
    const QVariant light = int(ThemeMode::light);
    const QVariant dark = int(ThemeMode::dark);
    const QVariant system = int(ThemeMode::system);
    QTest::newRow("theme dark to light")
        << theme << QJsonValue("dark") << light << 1 << QJsonValue("light");
    QTest::newRow("theme dark again")
        << theme << QJsonValue("dark") << dark << 0 << QJsonValue("dark");
    QTest::newRow("theme nothing stored reads dark")
        << theme << absent << dark << 0 << QJsonValue("dark");
    // Stored names are case-sensitive: "Dark" is not "dark" and reads as system. Choosing system
    // is then no change and sends no signal, yet "system" replaces the unknown text.
    QTest::newRow("theme unknown text reads system")
        << theme << QJsonValue("Dark") << system << 0 << QJsonValue("system");
    QTest::newRow("language to English")
        << language << QJsonValue("System") << QVariant("English") << 1 << QJsonValue("English");
    QTest::newRow("language same")
        << language << QJsonValue("中文") << QVariant("中文") << 0 << QJsonValue("中文");
    QTest::newRow("content lines 1 to 5")
        << contentLines << QJsonValue(1) << QVariant(5) << 1 << QJsonValue(5);
    QTest::newRow("content lines same")
        << contentLines << QJsonValue(5) << QVariant(5) << 0 << QJsonValue(5);
    // 7 is not an accepted count and reads as 1, so setting 1 stays silent but still overwrites
    // the 7.
    QTest::newRow("content lines unknown count reads the default")
        << contentLines << QJsonValue(7) << QVariant(1) << 0 << QJsonValue(1);
    QTest::newRow("title lines 2 to 4")
        << titleLines << QJsonValue(2) << QVariant(4) << 1 << QJsonValue(4);
    QTest::newRow("title lines nothing stored reads 2")
        << titleLines << absent << QVariant(2) << 0 << QJsonValue(2);
    QTest::newRow("detailed cards on")
        << detail << QJsonValue(false) << QVariant(true) << 1 << QJsonValue(true);
    QTest::newRow("detailed cards nothing stored reads off")
        << detail << absent << QVariant(false) << 0 << QJsonValue(false);
}

// A preference stores what it is set to; it announces a different value once
// and the same value not at all.
void TestDisplayPreferences::changesAreAnnouncedOnce()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, before);
    QFETCH(QVariant, chosen);
    // Written past the setters, so that values they would not produce, such as "Dark", can be
    // stored. The spy is created after this and counts just what the setter sends.
    storage::getStorage().write(key, before);
    // A key missing from the map would give an empty function, which throws when called, so a new
    // key in the table needs an entry in preferences() too.
    const Preference &preference = preferences().value(key);
    QSignalSpy announced(&DisplayPreferences::instance(), preference.changed);
    preference.set(chosen);
    // The cast matches the int column, as QTEST needs both sides to have the same type.
    QTEST(int(announced.count()), "announcements");
    QTEST(storage::getStorage().value(key), "stored");
}

QTEST_GUILESS_MAIN(TestDisplayPreferences)
#include "test_display_preferences.moc"
