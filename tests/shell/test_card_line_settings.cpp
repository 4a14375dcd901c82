/*
 * Writes the properties of CardLineSettings through Qt's meta-object system and checks the stored
 * value, the change signal and the restart request. One test body serves all three properties:
 * each row names the property, its storage key, the value stored before and the one written, and
 * the signal counts to expect. As in the settings tests, init() and cleanup() give each row its
 * own data folder and settings instance.
 */
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "storage/app_paths.h"
#include "ui/shell/card_line_settings.h"
#include "ui/shell/restart_wrapper.h"

#include <QJsonValue>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestCardLineSettings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void writeAnnouncesAndRestarts_data();
    void writeAnnouncesAndRestarts();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The folder has to be set before the reset, so that the next settings instance uses it.
void TestCardLineSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    AppPaths::setDataDirectory(m_dir->path());
    SettingsStore::resetInstance();
}

// The settings instance is dropped before its folder is deleted.
void TestCardLineSettings::cleanup()
{
    SettingsStore::resetInstance();
    AppPaths::setDataDirectory(QString());
    m_dir.reset();
}

// The rows come in pairs, one where the written value differs from the stored one and one where it
// is the same. For content lines, 1 to 8 expects one announcement and one restart, while 8 to 8
// expects no announcement but still one restart.
void TestCardLineSettings::writeAnnouncesAndRestarts_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("before");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<int>("announcements");
    QTest::addColumn<int>("restarts");
    const QString content = SettingsKeys::cardDisplayLines;
    const QString title = SettingsKeys::cardTitleLines;
    const QString detail = SettingsKeys::detailCardMode;
    QTest::newRow("content lines changed")
        << QByteArray("contentLines") << content << QJsonValue(1) << QVariant(8) << 1 << 1;
    QTest::newRow("content lines chosen again")
        << QByteArray("contentLines") << content << QJsonValue(8) << QVariant(8) << 0 << 1;
    QTest::newRow("title lines changed")
        << QByteArray("titleLines") << title << QJsonValue(2) << QVariant(4) << 1 << 1;
    QTest::newRow("title lines chosen again")
        << QByteArray("titleLines") << title << QJsonValue(4) << QVariant(4) << 0 << 1;
    QTest::newRow("detailed cards on")
        << QByteArray("detailCardMode") << detail << QJsonValue(false) << QVariant(true) << 1 << 0;
    QTest::newRow("detailed cards on again")
        << QByteArray("detailCardMode") << detail << QJsonValue(true) << QVariant(true) << 0 << 0;
}

// Writing a property, as QML does, stores it and announces a new value once;
// a line count restarts the interface even when chosen again, the card form
// never does.
void TestCardLineSettings::writeAnnouncesAndRestarts()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, key);
    QFETCH(QJsonValue, before);
    QFETCH(QVariant, written);
    // Stored before the object is made, so the object meets this value as its current one, whether
    // it reads it at construction or on the write.
    storage::getStorage().write(key, before);
    CardLineSettings lineSettings;
    // Looking the property up by name gives both the setter and its own notify signal, so the test
    // needs no branch for each property.
    const QMetaProperty meta =
        lineSettings.metaObject()->property(lineSettings.metaObject()->indexOfProperty(property));
    // Both spies must exist before the write, since they count only what is emitted after they are
    // made. RestartWrapper is shared by all rows, but a new spy starts at zero.
    QSignalSpy announced(&lineSettings, meta.notifySignal());
    QSignalSpy restarted(&RestartWrapper::instance(), &RestartWrapper::restartRequested);
    // The write returns false for an unknown or read-only property, or when the value can't be
    // converted to its type.
    QVERIFY(meta.write(&lineSettings, written));
    // QTEST compares with the named column of the current row, which is why the two counts are not
    // fetched above.
    QTEST(int(announced.count()), "announcements");
    QTEST(int(restarted.count()), "restarts");
    QCOMPARE(lineSettings.property(property), written);
    // Reads past the object to show that the value reached the storage. A JSON number may come
    // back as another numeric type than the int written, but QVariant still compares the two as
    // numbers.
    QCOMPARE(storage::getStorage().value(key).toVariant(), written);
}

QTEST_GUILESS_MAIN(TestCardLineSettings)
#include "test_card_line_settings.moc"
