/*
 * Checks the settings controller and the contact actions without a window, with a temporary data
 * directory, a recording link opener and an environment variable in place of the real
 * surroundings. Each table in a _data method feeds the test of the same name, which Qt Test runs
 * once per row. The set-up and clean-up run around every row, so no stored value or recorded link
 * passes from one row to the next. Stored values go in and come out through the shared storage,
 * while restarts, closing and notices are seen as signals caught by spies that must exist before
 * the action runs.
 */
#include "appinfo/app_info.h"
#include "platform/link_opener.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "storage/app_paths.h"
#include "ui/i18n/i18n.h"
#include "ui/settings/contact_actions.h"
#include "ui/settings/settings_controller.h"
#include "ui/shell/restart_wrapper.h"
#include "ui/shell/shell_services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonValue>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Opens the links it is allowed to and remembers every link it was asked for.
class FakeLinkOpener : public LinkOpener {
public:
    // The answer given to the caller; a row sets it to false to reach the fallback, such as
    // copying the group number.
    bool opens = true;
    QList<QUrl> asked;

    bool open(const QUrl &url) override
    {
        // Recorded before answering, so a link that is refused appears in the list as well.
        asked.append(url);
        return opens;
    }
};

// A stored JSON value and the value the controller reads from it.
using Stored = QList<QPair<QString, QJsonValue>>;
} // namespace

Q_DECLARE_METATYPE(Stored)

// The settings panel's state and actions without a screen: the stored
// preferences, their changes, the version and the contact actions.
class TestSettingsController : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readsStoredValues_data();
    void readsStoredValues();
    void changes_data();
    void changes();
    void versionOfTheBuild();
    void contactActions_data();
    void contactActions();

private:
    // Made anew for each row; its destructor deletes the directory with the settings written into
    // it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Installed by address, so it has to stay in place from init() until cleanup() takes it out
    // again.
    FakeLinkOpener m_opener;
};

// Qt Test calls this before every row of every test. The directory is set before the store is
// reset, so the next use of the store builds one that reads from the new, empty directory.
void TestSettingsController::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    AppPaths::setDataDirectory(m_dir->path());
    SettingsStore::resetInstance();
    // Assigning a new value clears the recorded links and the answer but keeps the object's
    // address, which is the one installed on the next line.
    m_opener = FakeLinkOpener();
    LinkOpener::install(&m_opener);
    // A fixed platform keeps the results the same on every machine; contactActions() replaces it
    // with the platform of its row.
    qputenv("VINTREL_OS", "linux");
}

// Undoes init() in an order that matters: resetting the store saves what is still pending, so it
// comes while the data directory is still set and still exists.
void TestSettingsController::cleanup()
{
    LinkOpener::install(nullptr);
    SettingsStore::resetInstance();
    AppPaths::setDataDirectory(QString());
    m_dir.reset();
}

// Each row names a storage key, the JSON value put there, the controller property to read and the
// value expected from it. The two line counts have separate sets of choices: 4 is accepted for the
// title but falls back to 1 for the content.
void TestSettingsController::readsStoredValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("read");

    const QString content = SettingsKeys::cardDisplayLines;
    const QString title = SettingsKeys::cardTitleLines;
    const QString theme = SettingsKeys::userThemeMode;
    const QString language = SettingsKeys::language;
    // Writing an undefined value leaves the key absent, so these rows show the defaults of a first
    // start.
    const QJsonValue none(QJsonValue::Undefined);
    QTest::newRow("content lines: none")
        << content << none << QByteArray("contentLines") << QVariant(1);
    QTest::newRow("content lines: first")
        << content << QJsonValue(1) << QByteArray("contentLines") << QVariant(1);
    QTest::newRow("content lines: last")
        << content << QJsonValue(9999) << QByteArray("contentLines") << QVariant(9999);
    QTest::newRow("content lines: 4 is not offered")
        << content << QJsonValue(4) << QByteArray("contentLines") << QVariant(1);
    // A number stored as text is not converted: "8" gives the default of 1.
    QTest::newRow("content lines: a text")
        << content << QJsonValue("8") << QByteArray("contentLines") << QVariant(1);
    QTest::newRow("title lines: none") << title << none << QByteArray("titleLines") << QVariant(2);
    // Zero falls back to 2, the same default an absent key gives, and not to the smallest choice.
    QTest::newRow("title lines: 0")
        << title << QJsonValue(0) << QByteArray("titleLines") << QVariant(2);
    QTest::newRow("title lines: 4")
        << title << QJsonValue(4) << QByteArray("titleLines") << QVariant(4);
    QTest::newRow("title lines: 50 is not offered")
        << title << QJsonValue(50) << QByteArray("titleLines") << QVariant(2);
    QTest::newRow("title lines: last")
        << title << QJsonValue(9999) << QByteArray("titleLines") << QVariant(9999);
    // The modes are numbers in the controller and words in storage: 0 is system, 1 is light, 2 is
    // dark.
    QTest::newRow("theme: none is dark") << theme << none << QByteArray("themeMode") << QVariant(2);
    QTest::newRow("theme: light") << theme << QJsonValue("light") << QByteArray("themeMode")
                                  << QVariant(1);
    // The words are case sensitive, and an unknown word does not give the same result as an absent
    // key: "Dark" reads as 0, nothing stored reads as 2.
    QTest::newRow("theme: Dark is no mode")
        << theme << QJsonValue("Dark") << QByteArray("themeMode") << QVariant(0);
    QTest::newRow("language: none")
        << language << none << QByteArray("language") << QVariant("System");
    QTest::newRow("language: 中文")
        << language << QJsonValue("中文") << QByteArray("language") << QVariant("中文");
    QTest::newRow("language: fr") << language << QJsonValue("fr") << QByteArray("language")
                                  << QVariant("System");
    // The contacts have no key of their own; whether they show follows from the stored language.
    QTest::newRow("contacts in Chinese")
        << language << QJsonValue("中文") << QByteArray("showsContacts") << QVariant(true);
    QTest::newRow("no contacts in English")
        << language << QJsonValue("English") << QByteArray("showsContacts") << QVariant(false);
}

void TestSettingsController::readsStoredValues()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, stored);
    QFETCH(QByteArray, property);
    // Written before the controller is made, so the value is there however early the controller
    // reads it.
    storage::getStorage().write(key, stored);
    SettingsController controller;
    // The property is read by name, as QML does it. A name the controller lacks would give an
    // invalid variant and fail the comparison with the row's "read" column.
    QTEST(controller.property(property), "read");
}

// Each row gives a controller method by name, its argument, the answer, the stored result and how
// many restart and close signals follow. The type held by the argument matters as well, since
// changes() picks the call's signature from it.
void TestSettingsController::changes_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<int>("restarts");
    QTest::addColumn<int>("closes");

    const QString theme = SettingsKeys::userThemeMode;
    const QString language = SettingsKeys::language;
    const QString content = SettingsKeys::cardDisplayLines;
    const QString title = SettingsKeys::cardTitleLines;
    // Every row starts with empty storage, so a refused change must leave the key absent, not
    // filled with a default.
    const QJsonValue untouched(QJsonValue::Undefined);
    QTest::newRow("theme light") << "changeTheme" << QVariant(1) << true << theme
                                 << QJsonValue("light") << 0 << 1;
    QTest::newRow("theme system") << "changeTheme" << QVariant(0) << true << theme
                                  << QJsonValue("system") << 0 << 1;
    // With nothing stored the controller already shows dark. Choosing it still writes the word and
    // closes the panel, so an equal value is not skipped.
    QTest::newRow("theme dark, the mode already shown: stored, closes")
        << "changeTheme" << QVariant(2) << true << theme << QJsonValue("dark") << 0 << 1;
    // Modes run from 0 to 2; this row and the next lie just outside either end.
    QTest::newRow("theme 3 refused")
        << "changeTheme" << QVariant(3) << false << theme << untouched << 0 << 0;
    QTest::newRow("theme -1 refused")
        << "changeTheme" << QVariant(-1) << false << theme << untouched << 0 << 0;
    // A language change asks for neither a restart nor closing.
    QTest::newRow("language English") << "changeLanguage" << QVariant("English") << true << language
                                      << QJsonValue("English") << 0 << 0;
    QTest::newRow("language 中文")
        << "changeLanguage" << QVariant("中文") << true << language << QJsonValue("中文") << 0 << 0;
    QTest::newRow("language fr refused")
        << "changeLanguage" << QVariant("fr") << false << language << untouched << 0 << 0;
    QTest::newRow("content lines 1")
        << "changeDisplayLines" << QVariant(1) << true << content << QJsonValue(1) << 1 << 0;
    QTest::newRow("content lines 9999")
        << "changeDisplayLines" << QVariant(9999) << true << content << QJsonValue(9999) << 1 << 0;
    QTest::newRow("content lines 4 refused")
        << "changeDisplayLines" << QVariant(4) << false << content << untouched << 0 << 0;
    QTest::newRow("title lines 4")
        << "changeCardFullTitle" << QVariant(4) << true << title << QJsonValue(4) << 1 << 0;
    QTest::newRow("title lines 9999")
        << "changeCardFullTitle" << QVariant(9999) << true << title << QJsonValue(9999) << 1 << 0;
    QTest::newRow("title lines 50 refused")
        << "changeCardFullTitle" << QVariant(50) << false << title << untouched << 0 << 0;
}

// A change offered by a drop-down is stored at once and read back; a theme
// change closes the panel, a line count rebuilds the screens after the call.
void TestSettingsController::changes()
{
    QFETCH(QString, operation);
    QFETCH(QVariant, argument);
    QFETCH(QString, key);
    QFETCH(QJsonValue, stored);
    SettingsController controller;
    // Both spies are connected before the call, because a spy misses signals sent earlier.
    QSignalSpy restarts(&RestartWrapper::instance(), &RestartWrapper::restartRequested);
    QSignalSpy closes(&controller, &SettingsController::closeRequested);

    bool accepted = false;
    const QByteArray name = operation.toLatin1();
    // Methods called by name must match the argument type exactly, so a text goes as QString and
    // anything else as int. The controller lives in this thread, so the call is direct and the
    // answer is there when it returns.
    const bool invoked =
        argument.typeId() == QMetaType::QString
            ? QMetaObject::invokeMethod(&controller, name.constData(), Q_RETURN_ARG(bool, accepted),
                                        Q_ARG(QString, argument.toString()))
            : QMetaObject::invokeMethod(&controller, name.constData(), Q_RETURN_ARG(bool, accepted),
                                        Q_ARG(int, argument.toInt()));
    // Tells a method that was not found from one that ran and refused, since both would leave the
    // answer false.
    QVERIFY(invoked);

    QTEST(accepted, "accepted");
    QCOMPARE(storage::getStorage().value(key), stored);
    QTEST(int(closes.count()), "closes");
    QCOMPARE(restarts.count(), 0);
    QTest::qWait(20);
    QTEST(int(restarts.count()), "restarts");
    if (accepted) {
        // Each operation is read back through its matching getter; the last branch stands for
        // changeCardFullTitle. Refused values are left out, as the getter then gives the default
        // instead of the argument.
        const QVariant read =
            operation == QLatin1String("changeTheme")          ? QVariant(controller.themeMode())
            : operation == QLatin1String("changeLanguage")     ? QVariant(controller.language())
            : operation == QLatin1String("changeDisplayLines") ? QVariant(controller.contentLines())
                                                               : QVariant(controller.titleLines());
        QCOMPARE(read, argument);
    }
}

void TestSettingsController::versionOfTheBuild()
{
    SettingsController controller;
    // The macro is a string literal set when the test is built, so the controller has to be built
    // with the same value.
    QCOMPARE(controller.version(), QStringLiteral(VINTREL_VERSION));
}

void TestSettingsController::contactActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("os");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("firstLink");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("noticeMs");

    // The two literals join into one address. Its uin and key are the group number and the key
    // that contactActions() puts into the application info, so both places change together.
    const QString qqLink = "mqqapi://card/show_pslcard?src_type=internal&version=1&uin=100200300&"
                           "key=ik&card_type=group&source=external&jump_from=webapi";
    QTest::newRow("Chinese guide")
        << "guide zh"
        << "linux" << true << "https://guide.example/zh" << QString() << QString() << 0;
    QTest::newRow("English guide")
        << "guide en"
        << "linux" << true << "https://guide.example/en" << QString() << QString() << 0;
    // Rows with "opens" false still expect the link, since the action has to try it before it
    // reports failure.
    QTest::newRow("guide that nothing opens")
        << "guide en"
        << "linux" << false << "https://guide.example/en" << QString()
        << "Failed to access the user guide" << 3000;
    QTest::newRow("QQ opens") << "qq"
                              << "linux" << true << qqLink << QString() << QString() << 0;
    QTest::newRow("QQ missing: the number is copied")
        << "qq"
        << "linux" << false << qqLink << "100200300"
        << "Copied the QQ group number 100200300" << 3000;
    // No link is expected although the opener would accept one: the name goes straight to the
    // clipboard. This notice stays for 10000 ms, the others for 3000.
    QTest::newRow("WeChat on a phone: the name is copied")
        << "wechat"
        << "android" << true << QString() << "岚柯笔记"
        << "Copied the official account name 岚柯笔记; open WeChat and follow it" << 10000;
}

void TestSettingsController::contactActions()
{
    QFETCH(QString, action);
    QFETCH(QString, os);
    QFETCH(bool, opens);
    QFETCH(QString, clipboard);
    qputenv("VINTREL_OS", os.toUtf8());
    // The expected notices are English texts, so the language is fixed whatever the machine uses.
    I18n::instance().setLanguage(QStringLiteral("English"));
    m_opener.opens = opens;
    // A known text shows whether the clipboard was left alone; an empty column in the row means it
    // must still say "before".
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QSignalSpy notices(&ShellServices::instance(), &ShellServices::infoRequested);
    AppInfo info;
    info.qqGroupNumber = QStringLiteral("100200300");
    info.qqGroupIosKey = QStringLiteral("ik");
    info.userGuideZh = QStringLiteral("https://guide.example/zh");
    info.userGuideEn = QStringLiteral("https://guide.example/en");

    if (action.startsWith(QLatin1String("guide"))) {
        // The end of the action picks the guide: "guide zh" passes true and "guide en" passes
        // false.
        ContactActions::openUserGuide(info, action.endsWith(QLatin1String("zh")));
    } else if (action == QLatin1String("qq")) {
        ContactActions::launchQQorCopy(info);
    } else {
        ContactActions::followWechatAccount();
    }

    // Reading place 0 of an empty list gives an empty address, so rows that expect no link compare
    // equal to an empty text. Full encoding makes the comparison exact to the character.
    QTEST(m_opener.asked.value(0).toString(QUrl::FullyEncoded), "firstLink");
    QCOMPARE(QGuiApplication::clipboard()->text(),
             clipboard.isEmpty() ? QStringLiteral("before") : clipboard);
    QFETCH(QString, notice);
    // The count is checked first, so the reads below find exactly one notice: its text at 0 and
    // its duration at 1.
    QCOMPARE(notices.count(), notice.isEmpty() ? 0 : 1);
    if (!notice.isEmpty()) {
        QCOMPARE(notices.constFirst().at(0).toString(), notice);
        QTEST(notices.constFirst().at(1).toInt(), "noticeMs");
    }
}

// The clipboard needs a GUI application object, which this macro creates before running the tests.
QTEST_MAIN(TestSettingsController)
#include "test_settings_controller.moc"
