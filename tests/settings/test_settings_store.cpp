/*
 * Tests the settings store against real files in a temporary directory made for each test or row.
 * A write changes the store's memory at once and reaches the file later, by the event loop, by
 * flush() or when the store is destroyed, and the tests take these ways apart. They also cover
 * saves that are refused, files changed by a second store and files that cannot be read as
 * settings. The file is read back directly or through a second store, so a value still held in the
 * first one's memory cannot pass for a saved one.
 */
#include "settings/settings_store.h"
#include "storage/app_paths.h"
#include "support/file_size_limit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readsAbsentKeyAsUndefined();
    void writeIsVisibleAtOnceAndSavedLater();
    void valuesSurviveANewInstance_data();
    void valuesSurviveANewInstance();
    void manyWritesAreSavedOnce();
    void flushSavesImmediately();
    void destructionSavesPendingWrites();
    void failedSaveKeepsTheOldFile();
    void undefinedValueRemovesKey();
    void anotherProcessKeepsItsKeys_data();
    void anotherProcessKeepsItsKeys();
    void damagedFileIsMovedAside_data();
    void damagedFileIsMovedAside();
    void earlierDamagedCopiesAreKept();
    void processStoreFollowsDataDirectory();

private:
    QString settingsPath() const;
    void writeFile(const QByteArray &bytes) const { writeFile(settingsPath(), bytes); }
    // Replaces the content of any existing file; the bytes are on disk when the call returns,
    // because the file is closed at its end.
    void writeFile(const QString &path, const QByteArray &bytes) const;
    // Reads the file itself, past any store. A missing file, broken JSON and JSON that is not an
    // object all give an empty object.
    QJsonObject fileObject() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

// Each run gets an empty directory, so a test that needs an existing settings file has to write it
// before it makes the store.
void TestSettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSettingsStore::cleanup()
{
    m_dir.reset();
}

QString TestSettingsStore::settingsPath() const
{
    return m_dir->filePath(QStringLiteral("settings.json"));
}

void TestSettingsStore::writeFile(const QString &path, const QByteArray &bytes) const
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QJsonObject TestSettingsStore::fileObject() const
{
    QFile file(settingsPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

void TestSettingsStore::readsAbsentKeyAsUndefined()
{
    SettingsStore store(settingsPath());
    QVERIFY(store.value(QStringLiteral("never_written")).isUndefined());
    // Making a store and reading from it must not create the file; only a save does.
    QVERIFY(!QFile::exists(settingsPath()));
}

void TestSettingsStore::writeIsVisibleAtOnceAndSavedLater()
{
    SettingsStore store(settingsPath());
    // Connected before the write, so the signal of the delayed save cannot be missed.
    QSignalSpy saved(&store, &SettingsStore::flushed);
    store.write(QStringLiteral("language"), QStringLiteral("English"));
    QCOMPARE(store.value(QStringLiteral("language")).toString(), QStringLiteral("English"));
    // The event loop has not run since the write, so the file cannot be there yet. The wait below
    // runs the loop until the save is reported.
    QVERIFY(!QFile::exists(settingsPath()));
    QVERIFY(saved.wait());
    QCOMPARE(fileObject().value(QStringLiteral("language")).toString(), QStringLiteral("English"));
}

// One row for each kind of JSON value, including a fraction, text outside ASCII and nested values.
void TestSettingsStore::valuesSurviveANewInstance_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("number") << QJsonValue(1024.5);
    QTest::newRow("integer") << QJsonValue(9999);
    QTest::newRow("text") << QJsonValue(QStringLiteral("中文"));
    QTest::newRow("boolean") << QJsonValue(true);
    QTest::newRow("list") << QJsonValue(QJsonArray{1, QStringLiteral("two")});
    QTest::newRow("object") << QJsonValue(
        QJsonObject{{QStringLiteral("title"), QStringLiteral("t")}});
}

void TestSettingsStore::valuesSurviveANewInstance()
{
    QFETCH(QJsonValue, value);
    {
        // The inner block ends the first store, whose destructor saves; the second one can then
        // know the value only from the file.
        SettingsStore store(settingsPath());
        store.write(QStringLiteral("key"), value);
    }
    SettingsStore reopened(settingsPath());
    QCOMPARE(reopened.value(QStringLiteral("key")), value);
}

void TestSettingsStore::manyWritesAreSavedOnce()
{
    SettingsStore store(settingsPath());
    QSignalSpy saved(&store, &SettingsStore::flushed);
    // The loop never returns to the event loop, so all 100 writes fall before the first delayed
    // save. One signal and the width 100 in the file show that they were joined and the last one
    // won.
    for (int width = 1; width <= 100; ++width) {
        store.write(QStringLiteral("window_size_width"), width);
    }
    QVERIFY(saved.wait());
    QCOMPARE(saved.count(), 1);
    QVERIFY(!store.hasPendingWrites());
    QCOMPARE(fileObject().value(QStringLiteral("window_size_width")).toInt(), 100);
}

void TestSettingsStore::flushSavesImmediately()
{
    SettingsStore store(settingsPath());
    store.write(QStringLiteral("sync_enable"), true);
    // No event loop runs between the write and the checks, so the file can only come from this
    // call.
    store.flush();
    QVERIFY(!store.hasPendingWrites());
    QCOMPARE(fileObject().value(QStringLiteral("sync_enable")).toBool(), true);
}

// The application and the command-line tool each hold the file in memory;
// a save by one keeps what the other saved in between, except where both
// wrote the same key (the later save wins).
void TestSettingsStore::anotherProcessKeepsItsKeys_data()
{
    QTest::addColumn<QString>("otherKey");
    QTest::addColumn<QJsonValue>("otherValue");
    QTest::addColumn<QJsonObject>("expected");
    const QJsonObject before{{"sync_enable", false}, {"history", QJsonArray{"old query"}}};
    QJsonObject enabled = before;
    enabled["sync_enable"] = true;
    enabled["AddedKeloCard"] = "draft";
    QTest::newRow("other key changed") << "sync_enable" << QJsonValue(true) << enabled;
    QJsonObject added = before;
    added["new_key"] = 1;
    added["AddedKeloCard"] = "draft";
    QTest::newRow("other key added") << "new_key" << QJsonValue(1) << added;
    // The application loaded "history" before the other store removed it. Its save must not bring
    // the key back from memory.
    QJsonObject removed = before;
    removed.remove("history");
    removed["AddedKeloCard"] = "draft";
    QTest::newRow("other key removed") << "history" << QJsonValue(QJsonValue::Undefined) << removed;
    // The other store saves "other" first and the application "draft" second, so "draft" stays.
    QJsonObject sameKey = before;
    sameKey["AddedKeloCard"] = "draft";
    QTest::newRow("same key: the later save wins")
        << "AddedKeloCard" << QJsonValue("other") << sameKey;
}

// Two stores on one file stand for the two processes, and the order is the point: the application
// loads first, the other store changes the file, then the application saves. In the first row it
// loaded "sync_enable" as false, finds true in the file and has to leave it true, since it did not
// write that key itself.
void TestSettingsStore::anotherProcessKeepsItsKeys()
{
    QFETCH(QString, otherKey);
    QFETCH(QJsonValue, otherValue);
    QFETCH(QJsonObject, expected);
    writeFile(R"({"sync_enable": false, "history": ["old query"]})");
    SettingsStore application(settingsPath());
    {
        // The end of this block saves the other store's change, before the application writes its
        // own.
        SettingsStore commandLine(settingsPath());
        commandLine.write(otherKey, otherValue);
    }
    application.write(QStringLiteral("AddedKeloCard"), QStringLiteral("draft"));
    QVERIFY(application.flush());
    QCOMPARE(fileObject(), expected);
    // The save also brings the other store's values into the application's memory, so it does not
    // go on with the old ones.
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        QCOMPARE(application.value(it.key()), it.value());
    }
}

// As on a full disk: files cannot grow, the write is refused. The old file
// stays whole, the failure is reported and the write stays pending.
void TestSettingsStore::failedSaveKeepsTheOldFile()
{
    writeFile(R"({"language": "English"})");
    SettingsStore store(settingsPath());
    QSignalSpy failed(&store, &SettingsStore::saveFailed);
    store.write(QStringLiteral("language"), QStringLiteral("中文"));
    // Starts as true, so only the answer of flush() can turn it false.
    bool saved = true;
    {
        // The limit holds for this block alone; the later flush runs without it.
        const FileSizeLimit full(1);
        saved = store.flush();
    }

    QVERIFY(!saved);
    QCOMPARE(failed.count(), 1);
    // The message names the settings file, so a reader of it can tell which file was not saved.
    QVERIFY(failed.at(0).at(0).toString().contains(settingsPath()));
    QVERIFY(store.hasPendingWrites());
    QCOMPARE(fileObject().value(QStringLiteral("language")).toString(), QStringLiteral("English"));
    // No new write is made before this second try: the pending one was kept and is saved now.
    QVERIFY(store.flush());
    QCOMPARE(fileObject().value(QStringLiteral("language")).toString(), QStringLiteral("中文"));
}

void TestSettingsStore::destructionSavesPendingWrites()
{
    auto store = std::make_unique<SettingsStore>(settingsPath());
    store->write(QStringLiteral("card_title_lines"), 4);
    QVERIFY(store->hasPendingWrites());
    // Destroyed before the event loop could run the delayed save, so the destructor has to do it.
    store.reset();
    QCOMPARE(fileObject().value(QStringLiteral("card_title_lines")).toInt(), 4);
}

void TestSettingsStore::undefinedValueRemovesKey()
{
    SettingsStore store(settingsPath());
    store.write(QStringLiteral("language"), QStringLiteral("English"));
    // Removing a key is a write of its own and has to undo the pending one, in memory as well as
    // in the file.
    store.write(QStringLiteral("language"), QJsonValue(QJsonValue::Undefined));
    store.flush();
    QVERIFY(store.value(QStringLiteral("language")).isUndefined());
    QVERIFY(!fileObject().contains(QStringLiteral("language")));
}

// The rows hold what cannot be settings: broken JSON, but also valid JSON that is a list or a
// text, and an empty file. An empty file counts as damaged, while an absent one is a normal first
// start.
void TestSettingsStore::damagedFileIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A folder of the settings file's name, which cannot be read: the bytes
    // are those of a file in it.
    QTest::addColumn<bool>("folder");
    // The length is given because the data begins with a zero byte, where a length measured from
    // the text would stop. The 24 bytes are 2 before the brace and 22 from it on; the closing
    // brace is missing.
    QTest::newRow("garbage") << QByteArray("\x00\xff{\"language\": \"English\"", 24) << false;
    QTest::newRow("JSON list") << QByteArray("[1, 2, 3]") << false;
    QTest::newRow("JSON text") << QByteArray("\"language\"") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("cut off") << QByteArray("{\"language\": \"Eng") << false;
    QTest::newRow("a folder") << QByteArray("{\"language\": \"English\"}") << true;
}

void TestSettingsStore::damagedFileIsMovedAside()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, folder);
    // Added to both the original and the moved path, so the same checks serve a file and a file
    // inside a folder.
    const QString inFolder = folder ? QStringLiteral("/inside") : QString();
    if (folder) {
        QVERIFY(QDir().mkdir(settingsPath()));
    }
    writeFile(settingsPath() + inFolder, bytes);

    // Has to come before the store is made, and the test also fails if the warning does not
    // appear.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Settings file .* is damaged")));
    SettingsStore store(settingsPath());
    QVERIFY(store.value(QStringLiteral("language")).isUndefined());

    // Folders are listed too, because in the last row the thing moved aside is a folder.
    const QStringList aside =
        QDir(m_dir->path())
            .entryList({QStringLiteral("settings.json.damaged-*")}, QDir::Files | QDir::Dirs);
    QCOMPARE(aside.size(), 1);
    // The stamp has 14 digits: four for the year and two each for month, day, hour, minute and
    // second.
    QVERIFY(QRegularExpression(QStringLiteral("^settings\\.json\\.damaged-\\d{14}$"))
                .match(aside.first())
                .hasMatch());
    QFile kept(m_dir->filePath(aside.first()) + inFolder);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The content must survive unchanged, so that it can still be recovered by hand.
    QCOMPARE(kept.readAll(), bytes);

    // The name is free again after the move, so the same store can save a new file there.
    store.write(QStringLiteral("language"), QStringLiteral("English"));
    QVERIFY(store.flush());
    SettingsStore reopened(settingsPath());
    QCOMPARE(reopened.value(QStringLiteral("language")).toString(), QStringLiteral("English"));
}

void TestSettingsStore::earlierDamagedCopiesAreKept()
{
    // Copies named for this second and the next two, so the load below collides.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList earlier;
    // Three stamps in a row cover a clock that moves on before the store loads. If the test starts
    // at second 10, the names for 10, 11 and 12 are taken.
    for (int second = 0; second < 3; ++second) {
        const QString stamp = now.addSecs(second).toString(QStringLiteral("yyyyMMddHHmmss"));
        earlier << settingsPath() + QStringLiteral(".damaged-") + stamp;
        QFile file(earlier.constLast());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("earlier");
    }
    writeFile("now");

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is damaged")));
    // Making the store is enough to load the file and move it; nothing is read from the store
    // here.
    SettingsStore store(settingsPath());

    for (const QString &path : earlier) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("earlier"));
    }
    // With the stamped name taken, "-2" is added to it. The pattern asks for a second hyphen, so
    // the three earlier copies do not match.
    const QStringList aside =
        QDir(m_dir->path()).entryList({QStringLiteral("settings.json.damaged-*-2")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    // The damaged file is moved and not copied, so nothing is left under its old name.
    QVERIFY(!QFile::exists(settingsPath()));
}

void TestSettingsStore::processStoreFollowsDataDirectory()
{
    QTemporaryDir other;
    QVERIFY(other.isValid());
    // Drops a shared store left from before, which could still be tied to another directory.
    SettingsStore::resetInstance();
    AppPaths::setDataDirectory(m_dir->path());
    SettingsStore::instance().write(QStringLiteral("sync_latest_timestamp"), 42);

    SettingsStore::resetInstance(); // saves
    QCOMPARE(fileObject().value(QStringLiteral("sync_latest_timestamp")).toInt(), 42);

    // The shared store takes its path when it is next made, so the directory changes while there
    // is none. The first store was saved in the old directory, and the new one must not see its
    // value.
    AppPaths::setDataDirectory(other.path());
    QVERIFY(SettingsStore::instance().value(QStringLiteral("sync_latest_timestamp")).isUndefined());
    QCOMPARE(SettingsStore::instance().filePath(),
             QDir(other.path()).filePath(QStringLiteral("settings.json")));
    // The shared store goes before its directory does, as "other" is deleted when the test
    // returns.
    SettingsStore::resetInstance();
    AppPaths::setDataDirectory(QString());
}

// The delayed saves need an event loop but no screen, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
