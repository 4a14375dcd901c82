/*
 * Drives the settings drawer in the real main window by mouse clicks and reads the result from the
 * QML items, the saved settings, the router and the link opener. The services and the data
 * directory are set up once for the whole run, while each test builds its own engine and window
 * through openDrawer() and drops them in cleanup(). Settings therefore outlive a test, and
 * openDrawer() writes the language and the theme again each time. Changes that animate or run
 * later are awaited with the QTRY macros; plain comparisons mark what must hold at once.
 */
#include "app/service_registry.h"
#include "appinfo/maker_settings.h"
#include "cards/kelo_card_repository.h"
#include "platform/link_opener.h"
#include "settings/settings.h"
#include "shell/quick_test_support.h"
#include "ui/settings/legal_texts.h"
#include "ui/shell/restart_wrapper.h"
#include "ui/shell/route_names.h"
#include "ui/shell/router.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Opens nothing, so that no test starts a browser.
class NoLinkOpener : public LinkOpener {
public:
    // One opener serves the whole run, so the tests that compare this list clear it after the
    // drawer is open.
    QList<QUrl> asked;
    bool open(const QUrl &url) override
    {
        asked.append(url);
        // Refusing sends the caller down its path for a link that could not be opened.
        return false;
    }
};
} // namespace

// The settings drawer of the home page in the application's window: its rows
// by platform and language, and what choosing in its drop-downs does.
class TestSettingsPanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void rowsByPlatformAndLanguage_data();
    void rowsByPlatformAndLanguage();
    void themeChoiceClosesThePanel();
    void lineCountRestartsTheScreens_data();
    void lineCountRestartsTheScreens();
    void languageChoiceShowsTheContacts();
    void pageRowsOpenTheirPage_data();
    void pageRowsOpenTheirPage();
    void linkRowsAskForTheirAddress_data();
    void linkRowsAskForTheirAddress();
    void hostedPagesWithoutAddress_data();
    void hostedPagesWithoutAddress();

private:
    // Shows the window with the drawer open.
    void openDrawer(const QString &os, const QString &language);
    // Searches the window's items on every call and keeps no pointer, since a restart of the
    // screens destroys the items found before it.
    QQuickItem *item(const char *name) const
    {
        return findItem(m_window->contentItem(), QString::fromLatin1(name));
    }
    // A Qt Quick Controls drawer is a popup and not an item, so it is looked up among the window's
    // QObject children instead of through item().
    QObject *drawer() const
    {
        return m_window->findChild<QObject *>(QStringLiteral("settingsDrawer"));
    }
    // A click later than a double click's interval after the last one: the
    // test's clicks often land on the same spot.
    void clickApart(QQuickItem *item)
    {
        QVERIFY(item);
        // The centre is turned from the item's own coordinates into those of the scene, which the
        // window's mouse events use.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        // With a double click interval of 400 ms the click comes 450 ms after the call; without
        // the pause two choices in a row could count as one double click.
        const int apart = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50;
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint(), apart);
    }
    // Chooses the entry of the row's drop-down by opening it and clicking it.
    void choose(const char *row, const QString &entry);

    // Shared by all tests of the run and deleted with the test object, after the last window is
    // gone.
    QTemporaryDir m_dataDir;
    NoLinkOpener m_opener;
    // Owns the QML objects of the current test; cleanup() destroys it before the next window is
    // made.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Not owned. It belongs to the engine's window and is valid between openDrawer() and
    // cleanup().
    QQuickWindow *m_window = nullptr;
};

// Runs once before the first test. The services have to start first, because the repository is
// then taken from the registry without a check for null. The card gives the home page's list
// something to show.
void TestSettingsPanel::initTestCase()
{
    QVERIFY(m_dataDir.isValid());
    startServicesIn(m_dataDir.path());
    LinkOpener::install(&m_opener);
    auto &cards = *ServiceRegistry::instance().find<KeloCardRepository>();
    KeloCard card;
    card.setTitle(QStringLiteral("A card"));
    card.setContent(QStringLiteral("One\nTwo\nThree\nFour"));
    cards.createOrUpdateKeloCard(card);
}

// The router is shared by the whole process and would carry an opened page into the next test, so
// it is reset along with the window.
void TestSettingsPanel::cleanup()
{
    Router::instance().reset();
    m_engine.reset();
    m_window = nullptr;
}

// The platform, the language and the theme are set before the engine loads the QML, so the first
// screen is already built from them. Dark is saved each time, which makes "Light" a real change in
// the theme test.
void TestSettingsPanel::openDrawer(const QString &os, const QString &language)
{
    qputenv("VINTREL_OS", os.toUtf8());
    settings::saveLanguage(language);
    settings::saveThemeMode(ThemeMode::dark);
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_window = showMainWindow(*m_engine, QSize(400, 800));
    QVERIFY(m_window);
    QVERIFY(QMetaObject::invokeMethod(drawer(), "open"));
    // The position runs from 0.0, closed, to 1.0, fully open. Waiting for the end of the slide
    // keeps later clicks from landing on a row that still moves.
    QTRY_COMPARE(drawer()->property("position").toReal(), 1.0);
}

// Relies on a naming rule: the drop-down of a row has the row's object name with "Box" added, so
// "themeRow" leads to "themeRowBox". The click goes to the row, which opens the popup.
void TestSettingsPanel::choose(const char *row, const QString &entry)
{
    QObject *box = item((QByteArray(row) + "Box").constData());
    QVERIFY(box);
    auto *popup = box->property("popup").value<QObject *>();
    // A popup still closing from the last choice takes the next click.
    QTRY_VERIFY(!popup->property("visible").toBool());
    clickApart(item(row));
    // "opened" turns true after the opening transition, later than "visible", so the entries have
    // reached their final place.
    QTRY_VERIFY(popup->property("opened").toBool());
    QQuickItem *list = popup->property("contentItem").value<QQuickItem *>();
    QQuickItem *found = nullptr;
    // The entries are made by a list view, so the search waits until the list reports some.
    QTRY_VERIFY(list && list->property("count").toInt() > 0);
    // Walks the item tree level by level: the first item is taken from the queue and its children
    // go to the end. The search stops at the first visible menu item with the wanted text. The
    // check of the type skips a label inside an entry that carries the same text but is not the
    // entry.
    QList<QQuickItem *> items{list};
    while (!items.isEmpty() && !found) {
        QQuickItem *candidate = items.takeFirst();
        if (candidate->inherits("QQuickMenuItem") && candidate->isVisible() &&
            candidate->property("text") == entry) {
            found = candidate;
        }
        items.append(candidate->childItems());
    }
    // Prints the missing entry, as several tests share this helper.
    QVERIFY2(found, qPrintable(entry));
    clickApart(found);
}

// The rows fix three independent rules: the contacts follow the language alone, the backup import
// is missing on Android and iOS, and the divider is missing on macOS and iOS.
void TestSettingsPanel::rowsByPlatformAndLanguage_data()
{
    QTest::addColumn<QString>("os");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("contacts");
    QTest::addColumn<bool>("importBackup");
    QTest::addColumn<bool>("versionDivider");

    QTest::newRow("Linux, English") << "linux"
                                    << "English" << false << true << true;
    QTest::newRow("Linux, Chinese") << "linux"
                                    << "中文" << true << true << true;
    QTest::newRow("Windows, Chinese") << "windows"
                                      << "中文" << true << true << true;
    QTest::newRow("macOS: no divider above the version") << "macos"
                                                         << "English" << false << true << false;
    QTest::newRow("Android: no backup import") << "android"
                                               << "中文" << true << false << true;
    QTest::newRow("iOS") << "ios"
                         << "English" << false << false << false;
}

void TestSettingsPanel::rowsByPlatformAndLanguage()
{
    QFETCH(QString, os);
    QFETCH(QString, language);
    openDrawer(os, language);

    // An item counts as visible only if its parents are too, so these checks need the open drawer.
    QTEST(item("contactRows")->isVisible(), "contacts");
    QTEST(item("importBackupRow")->isVisible(), "importBackup");
    QTEST(item("versionDivider")->isVisible(), "versionDivider");
    const QString versionTitle = item("versionRow")->property("title").toString();
    // Only the end of the title is compared, a colon, two spaces and the version, so the label
    // before it may be in either language.
    QVERIFY2(versionTitle.endsWith(QStringLiteral(": ") + QStringLiteral(" ") +
                                   QStringLiteral(VINTREL_VERSION)),
             qPrintable(versionTitle));
}

// Choosing a theme, even the one shown, stores it and closes the drawer.
void TestSettingsPanel::themeChoiceClosesThePanel()
{
    openDrawer(QStringLiteral("linux"), QStringLiteral("English"));

    choose("themeRow", QStringLiteral("Light"));

    QTRY_COMPARE(drawer()->property("position").toReal(), 0.0);
    QCOMPARE(settings::getSavedThemeMode(), ThemeMode::light);
    QVERIFY(QMetaObject::invokeMethod(drawer(), "open"));
    // The second choice starts from a drawer that is open again and already shows light, which
    // covers choosing the current mode.
    QTRY_COMPARE(drawer()->property("position").toReal(), 1.0);
    choose("themeRow", QStringLiteral("Light"));
    QTRY_COMPARE(drawer()->property("position").toReal(), 0.0);
}

// The count is also the text of the entry to click, so 9999 is looked up in the drop-down as
// "9999".
void TestSettingsPanel::lineCountRestartsTheScreens_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<int>("lines");

    QTest::newRow("content lines 3") << QByteArray("contentLinesRow") << 3;
    QTest::newRow("content lines, the last choice") << QByteArray("contentLinesRow") << 9999;
    QTest::newRow("title lines 4") << QByteArray("titleLinesRow") << 4;
}

// A line count is stored and every screen is made anew; the new panel shows
// the chosen count.
void TestSettingsPanel::lineCountRestartsTheScreens()
{
    QFETCH(QByteArray, row);
    QFETCH(int, lines);
    openDrawer(QStringLiteral("linux"), QStringLiteral("English"));
    // The guarded pointer turns null when the list is destroyed, which proves that the old screens
    // are gone and were not just updated.
    const QPointer<QObject> oldList =
        m_window->findChild<QObject *>(QStringLiteral("homeCardList"));
    QVERIFY(oldList);
    const int generation = RestartWrapper::instance().generation();

    choose(row.constData(), QString::number(lines));

    QTRY_VERIFY(!oldList);
    // Compared with the number before the choice, since the counter belongs to the process and
    // earlier rows have raised it. Exactly one more means that a single choice does not restart
    // twice.
    QCOMPARE(RestartWrapper::instance().generation(), generation + 1);
    QVERIFY(m_window->findChild<QObject *>(QStringLiteral("homeCardList")));
    // The row name decides which of the two stored counts to read.
    const int stored = row == "contentLinesRow" ? settings::getStoredDisplayCardLines()
                                                : settings::getStoredCardTitleLines();
    QCOMPARE(stored, lines);
    // The rebuilt drawer starts closed; drawer() finds the new one because it searches again.
    QVERIFY(QMetaObject::invokeMethod(drawer(), "open"));
    QTRY_VERIFY(item(row.constData()));
    QCOMPARE(item(row.constData())->property("current").toInt(), lines);
}

// Chinese shows the contact rows at once, English hides them.
void TestSettingsPanel::languageChoiceShowsTheContacts()
{
    openDrawer(QStringLiteral("linux"), QStringLiteral("English"));
    QVERIFY(!item("contactRows")->isVisible());

    // The same window is used throughout: the contact rows appear and the titles change without
    // the screens being made anew.
    choose("languageRow", QStringLiteral("中文"));
    QTRY_VERIFY(item("contactRows")->isVisible());
    // The row's own title shows that the texts were translated again, not just that the value was
    // stored.
    QCOMPARE(item("languageRow")->property("title").toString(), QStringLiteral("语言"));
    QCOMPARE(settings::getStoredLanguage(), QStringLiteral("中文"));

    choose("languageRow", QStringLiteral("English"));
    QTRY_VERIFY(!item("contactRows")->isVisible());
    QCOMPARE(item("languageRow")->property("title").toString(), QStringLiteral("Language"));
}

void TestSettingsPanel::pageRowsOpenTheirPage_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("route");
    // An item of the page, there once it shows.
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("cloud backup") << QByteArray("cloudSyncRow") << RouteNames::cloudSync
                                  << QByteArray("cloudSyncScreen");
    QTest::newRow("legal texts") << QByteArray("legalRow") << RouteNames::privacyPolicy
                                 << QByteArray("privacyPolicyText");
}

// The page opens over the home page, and the drawer closes.
void TestSettingsPanel::pageRowsOpenTheirPage()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, route);
    QFETCH(QByteArray, shown);
    openDrawer(QStringLiteral("linux"), QStringLiteral("English"));

    clickItem(m_window, item(row.constData()));

    // The route has to change within the click. The page's item and the drawer's slide may take
    // longer, so those are awaited.
    QCOMPARE(Router::instance().currentRoute(), route);
    QTRY_VERIFY(item(shown.constData()));
    QTRY_COMPARE(drawer()->property("position").toReal(), 0.0);
}

void TestSettingsPanel::linkRowsAskForTheirAddress_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("language");
    // Empty when this build has none: then nothing is asked.
    QTest::addColumn<QUrl>("address");
    // The expected addresses come from the build's own application info, so the rows hold for
    // builds with different addresses or none.
    const AppInfo info = MakerSettings::fallbackAppInfo();
    QTest::newRow("user guide, English")
        << QByteArray("userGuideRow") << "English" << QUrl(info.userGuide(false));
    QTest::newRow("user guide, Chinese")
        << QByteArray("userGuideRow") << "中文" << QUrl(info.userGuide(true));
    QTest::newRow("QQ group") << QByteArray("qqGroupRow") << "中文"
                              << info.qqGroupUri(false, QUrl(MakerSettings::qqGroupQrPage()));
}

void TestSettingsPanel::linkRowsAskForTheirAddress()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, language);
    QFETCH(QUrl, address);
    openDrawer(QStringLiteral("linux"), language);
    // Links recorded in earlier rows would otherwise be compared here.
    m_opener.asked.clear();

    clickItem(m_window, item(row.constData()));

    // An empty address stands for no request at all, which is an empty list and not a list with
    // one empty address.
    const QList<QUrl> expected = address.isEmpty() ? QList<QUrl>() : QList<QUrl>{address};
    QTRY_COMPARE(m_opener.asked, expected);
    // A depth of 1 is the home page alone, so a link row must not open a page of the application.
    QCOMPARE(Router::instance().depth(), 1);
}

void TestSettingsPanel::hostedPagesWithoutAddress_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("privacy policy") << RouteNames::privacy;
    QTest::newRow("user agreement") << RouteNames::userAgreement;
}

// A build without the hosted pages' addresses opens no browser and shows the
// application's own policy.
void TestSettingsPanel::hostedPagesWithoutAddress()
{
    QFETCH(QString, route);
    // A hosted address would change what the page shows, so such a build skips the row. Each route
    // is decided for itself.
    if (!LegalTexts::hostedPage(route).isEmpty()) {
        QSKIP("This build has the page's address");
    }
    openDrawer(QStringLiteral("linux"), QStringLiteral("English"));
    m_opener.asked.clear();

    // Goes to the route directly, without a click on a row of the drawer.
    Router::instance().toNamed(route);

    QTRY_VERIFY(item("hostedLegalText"));
    // Both routes are expected to show the same text, the privacy policy, and false picks its
    // English version to match the language set above.
    QCOMPARE(item("hostedLegalText")->property("text").toString(),
             LegalTexts::privacyPolicy(false));
    // Comparing two texts would also succeed if both were empty, so one known heading is looked
    // for. Its apostrophe is the curly one and must match exactly.
    QVERIFY(item("hostedLegalText")->property("text").toString().contains(
        QStringLiteral("Children’s Privacy")));
    QCOMPARE(m_opener.asked, QList<QUrl>());
}

VINTREL_QUICK_TEST_MAIN(TestSettingsPanel)
#include "test_settings_panel.moc"
