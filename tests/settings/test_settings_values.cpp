/*
 * Puts raw JSON values under the settings keys and checks what the typed readers make of them:
 * accepted choices come back as stored, while absent values, wrong types and values outside the
 * choices give a fallback. Other tests save through the public functions, drop the store's
 * instance and read again, and the last ones pin the text form of numbers and sizes. Qt Test runs
 * init() before and cleanup() after every data row, so each row has its own folder and a new
 * SettingsStore and can't see what an earlier row stored. The window size tests also compare the
 * line printed while reading.
 */
#include "settings/local_config_service.h"
#include "settings/number_text.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "storage/app_paths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

// addColumn and QFETCH carry values through Qt's metatype system, so the enum has to be declared
// to it before the first column of this type.
Q_DECLARE_METATYPE(ThemeMode)

namespace {
// Collects what is printed to the standard output while it lives.
class StdoutCapture {
public:
    // Redirects the file descriptor, not a stream object, so output is caught whichever C, C++ or
    // Qt call printed it. The file's own descriptor can be closed after dup2, since standard
    // output then refers to the same open file.
    explicit StdoutCapture(const QString &path) : m_path(path)
    {
        // Text still buffered from before would otherwise be flushed later and end up in the
        // captured file.
        std::fflush(stdout);
        // This duplicate keeps the real output open while the descriptor is replaced; restore()
        // needs it to go back.
        m_saved = ::dup(STDOUT_FILENO);
        const int file =
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, STDOUT_FILENO);
        ::close(file);
    }
    ~StdoutCapture() { restore(); }

    // Ends the capture before reading, so the file is complete and later output goes to the real
    // standard output again. A file that can't be opened gives a null string.
    QString text()
    {
        restore();
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    void restore()
    {
        // Both text() and the destructor come here. The first call sets m_saved to -1, so the
        // second does nothing and can't close a descriptor number that has been reused since.
        if (m_saved < 0) {
            return;
        }
        // Flushes while the file is still the target; after the switch back, buffered text would
        // go to the real output and be missing from the file.
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QString m_path;
    int m_saved = -1;
};

// Undefined is what QJsonObject returns for a key it doesn't have. It differs from Null, which is
// a value that can be stored; the theme rows use both.
const QJsonValue absent(QJsonValue::Undefined);
} // namespace

class TestSettingsValues : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void displayCardLines_data();
    void displayCardLines();
    void cardTitleLines_data();
    void cardTitleLines();
    void themeMode_data();
    void themeMode();
    void language_data();
    void language();
    void savedValuesReadBack();
    void windowSize_data();
    void windowSize();
    void writtenWindowSizeIsReadOnNextStart();
    void listChildrenWithReferences_data();
    void listChildrenWithReferences();
    void searchHistory_data();
    void searchHistory();
    void doubleTexts_data();
    void doubleTexts();

private:
    void store(QLatin1String key, const QJsonValue &value);

    std::unique_ptr<QTemporaryDir> m_dir;
};

// The new folder is set before the store is reset, so the next instance works in this folder and
// not in the one of the previous row.
void TestSettingsValues::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failed check returns from init() at once, so the application is not pointed at an invalid
    // folder.
    QVERIFY(m_dir->isValid());
    AppPaths::setDataDirectory(m_dir->path());
    SettingsStore::resetInstance();
}

// Undoes init() in an order that matters: the store goes while its folder still exists, then the
// path is cleared, and last the folder is deleted with its contents.
void TestSettingsValues::cleanup()
{
    SettingsStore::resetInstance();
    AppPaths::setDataDirectory(QString());
    m_dir.reset();
}

// Goes past the typed save functions, so that a row can store what they would not take, such as
// text or a list in place of a number.
void TestSettingsValues::store(QLatin1String key, const QJsonValue &value)
{
    storage::getStorage().write(key, value);
}

// The fallback is 1. A fraction is refused, not cut off: 2.5 would give 2, itself a choice, if it
// were truncated. A number written as text is not converted either.
void TestSettingsValues::displayCardLines_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("absent") << absent << 1;
    QTest::newRow("4 is no choice") << QJsonValue(4) << 1;
    QTest::newRow("9999") << QJsonValue(9999) << 9999;
    QTest::newRow("50") << QJsonValue(50) << 50;
    QTest::newRow("2") << QJsonValue(2) << 2;
    QTest::newRow("fraction") << QJsonValue(2.5) << 1;
    QTest::newRow("text") << QJsonValue(QStringLiteral("8")) << 1;
    QTest::newRow("boolean") << QJsonValue(true) << 1;
}

void TestSettingsValues::displayCardLines()
{
    QFETCH(QJsonValue, stored);
    QFETCH(int, expected);
    store(SettingsKeys::cardDisplayLines, stored);
    QCOMPARE(settings::getStoredDisplayCardLines(), expected);
}

// The fallback here is 2, and the choices differ from those of the content lines: 4 is accepted
// here but refused there, while 50 is accepted there but refused here. A list is not unwrapped, so
// [4] gives 2 and not 4.
void TestSettingsValues::cardTitleLines_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("absent") << absent << 2;
    QTest::newRow("0") << QJsonValue(0) << 2;
    QTest::newRow("4") << QJsonValue(4) << 4;
    QTest::newRow("50 is no choice") << QJsonValue(50) << 2;
    QTest::newRow("9999") << QJsonValue(9999) << 9999;
    QTest::newRow("1") << QJsonValue(1) << 1;
    QTest::newRow("text") << QJsonValue(QStringLiteral("4")) << 2;
    QTest::newRow("list") << QJsonValue(QJsonArray{4}) << 2;
}

void TestSettingsValues::cardTitleLines()
{
    QFETCH(QJsonValue, stored);
    QFETCH(int, expected);
    store(SettingsKeys::cardTitleLines, stored);
    QCOMPARE(settings::getStoredCardTitleLines(), expected);
}

// There are two fallbacks. A value that is not text gives dark, as if nothing were stored, but a
// text that names no mode gives system. Names are matched exactly, so "Dark" and "ThemeMode.light"
// are unknown names and give system.
void TestSettingsValues::themeMode_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<ThemeMode>("expected");
    QTest::newRow("absent") << absent << ThemeMode::dark;
    QTest::newRow("Dark, capital D") << QJsonValue(QStringLiteral("Dark")) << ThemeMode::system;
    QTest::newRow("light") << QJsonValue(QStringLiteral("light")) << ThemeMode::light;
    QTest::newRow("dark") << QJsonValue(QStringLiteral("dark")) << ThemeMode::dark;
    QTest::newRow("system") << QJsonValue(QStringLiteral("system")) << ThemeMode::system;
    QTest::newRow("prefixed name")
        << QJsonValue(QStringLiteral("ThemeMode.light")) << ThemeMode::system;
    QTest::newRow("empty text") << QJsonValue(QString()) << ThemeMode::system;
    QTest::newRow("number") << QJsonValue(1) << ThemeMode::dark;
    // A stored null counts as a value that is not text, so it gives the same result as an absent
    // key.
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << ThemeMode::dark;
}

void TestSettingsValues::themeMode()
{
    QFETCH(QJsonValue, stored);
    QFETCH(ThemeMode, expected);
    store(SettingsKeys::userThemeMode, stored);
    QCOMPARE(settings::getSavedThemeMode(), expected);
}

// Unlike the theme, every value that is not one of the three names ends in the same fallback,
// "System". The match is case-sensitive: "english" is not "English".
void TestSettingsValues::language_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absent") << absent << QStringLiteral("System");
    QTest::newRow("中文") << QJsonValue(QStringLiteral("中文")) << QStringLiteral("中文");
    QTest::newRow("English") << QJsonValue(QStringLiteral("English")) << QStringLiteral("English");
    QTest::newRow("System") << QJsonValue(QStringLiteral("System")) << QStringLiteral("System");
    QTest::newRow("fr") << QJsonValue(QStringLiteral("fr")) << QStringLiteral("System");
    QTest::newRow("english") << QJsonValue(QStringLiteral("english")) << QStringLiteral("System");
    QTest::newRow("number") << QJsonValue(1) << QStringLiteral("System");
}

void TestSettingsValues::language()
{
    QFETCH(QJsonValue, stored);
    QFETCH(QString, expected);
    store(SettingsKeys::language, stored);
    QCOMPARE(settings::getStoredLanguage(), expected);
}

void TestSettingsValues::savedValuesReadBack()
{
    settings::saveDisplayCardLine(12);
    settings::saveCardTitleLines(25);
    settings::saveThemeMode(ThemeMode::light);
    settings::saveLanguage(QStringLiteral("English"));
    // Dropping the instance stands for a restart, so the values below have to come from what was
    // stored and not from the old object's memory.
    SettingsStore::resetInstance();

    // Checks the stored text itself. Saving and reading could agree on some other form and still
    // pass the checks below; this one holds the saved name to the spelling that the themeMode rows
    // read.
    QCOMPARE(storage::getStorage().value(SettingsKeys::userThemeMode).toString(),
             QStringLiteral("light"));
    QCOMPARE(settings::getStoredDisplayCardLines(), 12);
    QCOMPARE(settings::getStoredCardTitleLines(), 25);
    QCOMPARE(settings::getSavedThemeMode(), ThemeMode::light);
    QCOMPARE(settings::getStoredLanguage(), QStringLiteral("English"));
}

// The fallback is 400 by 800, and it applies to texts that look like numbers and to sizes of zero
// or less. Stored fractions are kept: 1024.5 is returned and printed unrounded, while the whole
// number 700 is printed as 700.0.
void TestSettingsValues::windowSize_data()
{
    QTest::addColumn<QJsonValue>("width");
    QTest::addColumn<QJsonValue>("height");
    QTest::addColumn<QSizeF>("expected");
    QTest::addColumn<QString>("printed");
    QTest::newRow("absent") << absent << absent << QSizeF(400, 800)
                            << QStringLiteral("Window size, width: 400.0 height: 800.0\n");
    QTest::newRow("stored") << QJsonValue(1024.5) << QJsonValue(700) << QSizeF(1024.5, 700)
                            << QStringLiteral("Window size, width: 1024.5 height: 700.0\n");
    QTest::newRow("texts") << QJsonValue(QStringLiteral("1024")) << QJsonValue(QStringLiteral("7"))
                           << QSizeF(400, 800)
                           << QStringLiteral("Window size, width: 400.0 height: 800.0\n");
    QTest::newRow("not positive") << QJsonValue(0) << QJsonValue(-700) << QSizeF(400, 800)
                                  << QStringLiteral("Window size, width: 400.0 height: 800.0\n");
}

void TestSettingsValues::windowSize()
{
    QFETCH(QJsonValue, width);
    QFETCH(QJsonValue, height);
    QFETCH(QSizeF, expected);
    QFETCH(QString, printed);
    store(SettingsKeys::windowSizeWidth, width);
    store(SettingsKeys::windowSizeHeight, height);

    // Starts after the two store() calls, so that only the output of the read is compared. The
    // file lies in the test's folder and is deleted with it.
    StdoutCapture capture(m_dir->filePath(QStringLiteral("stdout.txt")));
    QCOMPARE(LocalConfigService::readWindowSize(), expected);
    // The whole captured text is compared, so a second line or a missing line break fails the test
    // too.
    QCOMPARE(capture.text(), printed);
}

void TestSettingsValues::writtenWindowSizeIsReadOnNextStart()
{
    LocalConfigService::writeWindowSize(QSizeF(1024, 700));
    // Makes the read below start from a new instance, as it would after the application is closed
    // and opened again.
    SettingsStore::resetInstance();
    StdoutCapture capture(m_dir->filePath(QStringLiteral("stdout.txt")));
    QCOMPARE(LocalConfigService::readWindowSize(), QSizeF(1024, 700));
    QCOMPARE(capture.text(), QStringLiteral("Window size, width: 1024.0 height: 700.0\n"));
}

// Only a stored JSON true turns the option on. The text "true" and the number 1 are not converted
// and give false.
void TestSettingsValues::listChildrenWithReferences_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<bool>("expected");
    QTest::newRow("absent") << absent << false;
    QTest::newRow("true") << QJsonValue(true) << true;
    QTest::newRow("false") << QJsonValue(false) << false;
    QTest::newRow("text") << QJsonValue(QStringLiteral("true")) << false;
    QTest::newRow("number") << QJsonValue(1) << false;
}

void TestSettingsValues::listChildrenWithReferences()
{
    QFETCH(QJsonValue, stored);
    QFETCH(bool, expected);
    store(SettingsKeys::listChildrenWithReferences, stored);
    QCOMPARE(LocalConfigService::readListChildrenWithReferences(), expected);

    // Writing the opposite of what was just read means the second check can't pass on the old
    // value. In the text and number rows it also shows that a value of the wrong type is replaced
    // by a proper boolean.
    LocalConfigService::writeListChildrenWithReferences(!expected);
    QCOMPARE(LocalConfigService::readListChildrenWithReferences(), !expected);
}

void TestSettingsValues::searchHistory_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absent") << absent << QString();
    QTest::newRow("text") << QJsonValue(QStringLiteral("a\nb")) << QStringLiteral("a\nb");
    QTest::newRow("empty text") << QJsonValue(QStringLiteral("")) << QStringLiteral("");
    QTest::newRow("number") << QJsonValue(3) << QString();
}

void TestSettingsValues::searchHistory()
{
    QFETCH(QJsonValue, stored);
    QFETCH(QString, expected);
    store(SettingsKeys::searchHistory, stored);
    const QString history = storage::readStorage();
    QCOMPARE(history, expected);
    // QString treats a null and an empty string as equal, so the comparison above can't tell them
    // apart. This check separates no stored text, which must be null, from a stored empty text.
    QCOMPARE(history.isNull(), expected.isNull());

    // Runs after each row's value, so a write has to replace an absent entry and a number as well
    // as an earlier text.
    storage::writeStorage(QStringLiteral("kelo"));
    QCOMPARE(storage::readStorage(), QStringLiteral("kelo"));
}

// Whole numbers keep one decimal, so 400 becomes "400.0". Others get the digits needed to identify
// the double and no more: 0.1 stays "0.1", and 1000.0 / 3 gives 16 significant digits.
void TestSettingsValues::doubleTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole") << 400.0 << QStringLiteral("400.0");
    QTest::newRow("half") << 1024.5 << QStringLiteral("1024.5");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0.0");
    QTest::newRow("negative") << -2.0 << QStringLiteral("-2.0");
    QTest::newRow("tenth") << 0.1 << QStringLiteral("0.1");
    QTest::newRow("third") << 1000.0 / 3 << QStringLiteral("333.3333333333333");
}

void TestSettingsValues::doubleTexts()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(doubleText(value), expected);
    // The width takes each row's value while the height stays 700, so the "half" row expects
    // "Size(1024.5, 700.0)". The size text must use the same number form as doubleText().
    QCOMPARE(sizeText(QSizeF(value, 700)), QStringLiteral("Size(%1, 700.0)").arg(expected));
}

// Makes an application object without a GUI, so these tests need no display. The moc file is
// included after it because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestSettingsValues)
#include "test_settings_values.moc"
