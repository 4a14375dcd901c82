/*
 * Checks the table of Chinese texts and the functions around it from C++, without a QML page:
 * which keys have a row, what they turn into, how placeholders are filled and which locale a
 * language setting leads to. The list interfaceKeys is what the table must equal, order included,
 * while the other checks run mostly on data rows, many of them near misses in spelling. Lookup
 * comes before filling: a key leads to a Chinese text that still holds its placeholder, and the
 * value is put in afterwards. Only the last test uses the settings store, and it sets up and takes
 * down its own directory.
 */
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "storage/app_paths.h"
#include "ui/i18n/locale_choice.h"
#include "ui/i18n/messages.h"
#include "ui/i18n/table_translator.h"

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Every English key of the interface, as the screens write them.
const QStringList interfaceKeys{
    "Theme mode",
    "Language",
    "Export backup",
    "Import backup",
    "Restore by share backup file to vintrel",
    "Settings",
    "Surfing",
    "Tag",
    "Search Vintrel",
    "Add",
    "Edit",
    "References",
    "Parent Card",
    "Search By Title",
    "Input tag",
    "Search project, tag or title",
    "Browse",
    "Cancel",
    "Ok",
    "Children",
    "Content",
    "Show duplicates",
    "Importing backup data successfully",
    "Not valid backup file of vintrel",
    "System",
    "system",
    "Light",
    "Dark",
    "Join QQ group",
    "Weibo",
    "Join WeChat group",
    "Follow WeChat Official Accounts",
    "User Agreement and Privacy Policy",
    "User Agreement",
    "Privacy Policy",
    "Check update",
    "current",
    "Current version: ",
    "Export as Markdown files",
    "Already the latest version",
    "Failed to check the latest version",
    "User guide",
    "Failed to access the user guide",
    "Please share backup file to other targets",
    "Enable",
    "Cloud backup",
    "(unset)",
    "(connected)",
    "Connected",
    "Unconnected, click to retry",
    "Save and connect",
    "(syncing)",
    "(unconnected)",
    "Cloud backup failed",
    "Failed to connect cloud backup service",
    "Leave empty for Nutstore",
    "NutStore",
    "Account or password is wrong",
    "Failed to connect to service",
    "connection succeeded",
    "WebDAV host",
    "WebDAV account",
    "WebDAV password",
    "This field cant be empty",
    "Restore backup",
    "Restoring",
    "Exporting",
    "Card not found",
    "Tag not found",
    "Copy card",
    "Delete",
    "Delete Card?",
    "Delete successfully",
    "Delete failed, please remove the reference to the card from other cards first",
    "Copy title",
    "Copy content",
    "Copy successfully",
    "Add to project",
    "Add child card",
    "Restore successfully",
    "Nutstore requires generated webdav password",
    "Projects",
    "Add folder",
    "Name",
    "Description",
    "New added",
    "Remove folder",
    "New project",
    "Project name cant be empty",
    "Add successfully",
    "Project @project already created",
    "Remove from project",
    "The folder is not empty",
    "Move to folder",
    "Move successfully",
    "Add cards to the project by ",
    "Empty project",
    "Only Title",
    "Links ",
    "Links",
    "Backlinks",
    "Backlinks ",
    "Chars",
    "Random",
    "Date Edited",
    "Content Length",
    "Parents",
    "Children ",
    "Include References",
    "Card Content Display Lines",
    "Card Title Display Lines",
    "Copied as Markdown successfully",
    "Trash",
    "Clear trash forever?",
    "Clear successfully",
    "Delete forever?",
    "Delete successfully?",
    "Restore card?",
    "Changed elsewhere",
    "This card was changed by another program or window after you opened it.",
    "Overwrite",
    "Keep both",
    "Back to editing",
    "The card was deleted elsewhere; your text is saved as a new card",
    "Another program is writing the notes; your text is kept, please save again"};
} // namespace

// Some slots share their name with the free function they test. Inside the class the plain name
// means the slot, so the calls need the leading :: to reach the function.
class TestMessages : public QObject {
    Q_OBJECT

private slots:
    void tableHoldsEveryInterfaceKeyOnce();
    void chineseTexts_data();
    void chineseTexts();
    void textsWithoutRow_data();
    void textsWithoutRow();
    void fill_data();
    void fill();
    void translatorAnswersOnlyWhenChinese_data();
    void translatorAnswersOnlyWhenChinese();
    void translateFillsAfterLookup();
    void localeFromLanguage_data();
    void localeFromLanguage();
    void isChineseLocale_data();
    void isChineseLocale();
    void isLocalOfZh_data();
    void isLocalOfZh();
    void getLocaleReadsTheStoredLanguage_data();
    void getLocaleReadsTheStoredLanguage();
};

void TestMessages::tableHoldsEveryInterfaceKeyOnce()
{
    // The list keeps order and repeats, the set drops repeats; comparing their sizes reveals a key
    // that has two rows.
    QStringList tableKeys;
    QSet<QString> distinct;
    for (const Messages::Row &row : Messages::keys()) {
        QVERIFY2(!row.chinese.isEmpty(), qPrintable(row.key.toString()));
        tableKeys.append(row.key.toString());
        distinct.insert(row.key.toString());
    }
    // Three rows with two different keys would give 2 against 3 here. Checking this first reports
    // a repeated key as such, rather than as a difference somewhere in the long list.
    QCOMPARE(distinct.size(), tableKeys.size());
    // Compares position by position, so a new row in the table needs its key at the same place in
    // interfaceKeys. Keys that differ only by a trailing space, such as "Links " and "Links", are
    // separate entries.
    QCOMPARE(tableKeys, interfaceKeys);
}

void TestMessages::chineseTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("chinese");
    // The next six rows are pairs that differ by one trailing space and have different Chinese
    // texts. Trimming a key before the lookup would turn "Children " (子卡片数) into "Children" (后代).
    QTest::newRow("Children") << "Children"
                              << "后代";
    QTest::newRow("Children with a space") << "Children "
                                           << "子卡片数";
    QTest::newRow("Links") << "Links"
                           << "引用";
    QTest::newRow("Links with a space") << "Links "
                                        << "引用数";
    QTest::newRow("Backlinks") << "Backlinks"
                               << "被引";
    QTest::newRow("Backlinks with a space") << "Backlinks "
                                            << "被引用数";
    // Here the space is part of the shown text, so the Chinese ends in one as well.
    QTest::newRow("Current version keeps its space") << "Current version: "
                                                     << "当前版本: ";
    QTest::newRow("Add cards keeps its space") << "Add cards to the project by "
                                               << "添加卡片 ";
    // Two rows of the table with the same Chinese. Both are needed, because the lookup tells
    // capital from small letters.
    QTest::newRow("System") << "System"
                            << "跟随系统";
    QTest::newRow("system") << "system"
                            << "跟随系统";
    // The Chinese need not mirror the English: this one is a whole sentence. The comparison is
    // exact, so rewording the table means changing the row here too.
    QTest::newRow("Content is a hint") << "Content"
                                       << "汲取日常中的奥秘，吐露冰雪般的凝思";
    QTest::newRow("Delete") << "Delete"
                            << "删除卡片";
    QTest::newRow("Delete Card?") << "Delete Card?"
                                  << "删除卡片？";
    QTest::newRow("Delete successfully?") << "Delete successfully?"
                                          << "删除成功";
    QTest::newRow("Clear successfully") << "Clear successfully"
                                        << "清楚成功";
    QTest::newRow("Restore card?") << "Restore card?"
                                   << "还原内容";
    QTest::newRow("Ok") << "Ok"
                        << "确认";
    // The lookup leaves @project in place, so that fill() can still find it in the Chinese text.
    QTest::newRow("placeholder") << "Project @project already created"
                                 << "项目 @project 已存在";
    QTest::newRow("New added") << "New added"
                               << "新增";
    QTest::newRow("(unconnected)") << "(unconnected)"
                                   << "(备份失败)";
    QTest::newRow("Overwrite") << "Overwrite"
                               << "覆盖";
    QTest::newRow("Back to editing") << "Back to editing"
                                     << "返回编辑";
}

void TestMessages::chineseTexts()
{
    QFETCH(QString, key);
    QFETCH(QString, chinese);
    QCOMPARE(Messages::chinese(key), chinese);
}

void TestMessages::textsWithoutRow_data()
{
    QTest::addColumn<QString>("text");
    // This text and the two language names below have no row, so they look the same in either
    // language.
    QTest::newRow("(failed)") << "(failed)";
    QTest::newRow("中文") << "中文";
    QTest::newRow("English") << "English";
    // Near misses of existing keys: the table has "Links" and "Links ", but neither a small first
    // letter, a second trailing space nor a leading space is forgiven.
    QTest::newRow("other letter case") << "links";
    QTest::newRow("two trailing spaces") << "Links  ";
    QTest::newRow("leading space") << " Links";
    // "Edit" has a row of its own, but a key matches only as a whole, never by its beginning.
    QTest::newRow("Edit project") << "Edit project";
    QTest::newRow("empty") << "";
}

void TestMessages::textsWithoutRow()
{
    QFETCH(QString, text);
    // Null rather than merely empty: a null string means that there is no row, which a caller can
    // tell apart from a row's text.
    QVERIFY(Messages::chinese(text).isNull());
}

void TestMessages::fill_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantMap>("parameters");
    QTest::addColumn<QString>("filled");
    QTest::newRow("English") << "Project @project already created"
                             << QVariantMap{{"project", "Reading"}}
                             << "Project Reading already created";
    QTest::newRow("Chinese") << "项目 @project 已存在" << QVariantMap{{"project", "读书"}}
                             << "项目 读书 已存在";
    // The value is not trimmed or simplified. " a  b " brings its own outer spaces next to those
    // of the text, which gives two spaces on either side.
    QTest::newRow("name kept as entered")
        << "Project @project already created" << QVariantMap{{"project", " a  b "}}
        << "Project  a  b  already created";
    // Without parameters the text comes back unchanged, placeholder included.
    QTest::newRow("no parameters") << "Project @project already created" << QVariantMap{}
                                   << "Project @project already created";
    // A name that has no parameter keeps its @ and stays readable in the result.
    QTest::newRow("unknown name stays")
        << "@other and @project" << QVariantMap{{"project", "X"}} << "@other and X";
    // A QVariantMap is sorted by key, so "p" comes before "project". Replacing in that order would
    // turn "@project" into "1roject"; the longer name has to be matched first to give "2 1".
    QTest::newRow("longest name wins")
        << "@project @p" << QVariantMap{{"p", "1"}, {"project", "2"}} << "2 1";
    // Filling takes one pass over the text. The "@b" that came in as the value of a is left alone;
    // a second pass would give "B B".
    QTest::newRow("value is not filled again")
        << "@a @b" << QVariantMap{{"a", "@b"}, {"b", "B"}} << "@b B";
    // The value is a number here and is turned into text, at both places where the name occurs.
    QTest::newRow("every occurrence") << "@n+@n" << QVariantMap{{"n", 3}} << "3+3";
    // The dot in the name stands for itself. Taken as a pattern, "a.b" would match "axb" too and
    // give "dot dot".
    QTest::newRow("name with regex characters")
        << "@a.b @axb" << QVariantMap{{"a.b", "dot"}} << "dot @axb";
}

void TestMessages::fill()
{
    QFETCH(QString, text);
    QFETCH(QVariantMap, parameters);
    QFETCH(QString, filled);
    QCOMPARE(Messages::fill(text, parameters), filled);
}

void TestMessages::translatorAnswersOnlyWhenChinese_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    // A text is replaced only when Chinese is on and the key has a row; in the other three cases
    // the key itself is shown.
    QTest::newRow("Chinese, row") << true << "Links "
                                  << "引用数";
    QTest::newRow("Chinese, no row") << true << "(failed)"
                                     << "(failed)";
    QTest::newRow("English, row") << false << "Links "
                                  << "Links ";
    QTest::newRow("English, no row") << false << "(failed)"
                                     << "(failed)";
}

void TestMessages::translatorAnswersOnlyWhenChinese()
{
    QFETCH(bool, chinese);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    // A QTranslator removes itself from the application when it is destroyed, so this local one is
    // gone before the next row installs its own.
    TableTranslator translator;
    translator.setChinese(chinese);
    QCoreApplication::installTranslator(&translator);
    // Held in a variable because constData() points into it and both calls below use the bytes.
    const QByteArray utf8 = key.toUtf8();
    QCOMPARE(QCoreApplication::translate("Messages", utf8.constData()), shown);
    // A different context gives the same answer, so the translator goes by the key alone.
    QCOMPARE(QCoreApplication::translate("Main.qml", utf8.constData()), shown);
}

void TestMessages::translateFillsAfterLookup()
{
    TableTranslator translator;
    translator.setChinese(true);
    QCoreApplication::installTranslator(&translator);
    const QVariantMap parameters{{"project", "读书"}};
    // Shows the order of the two steps. Had the name been filled in first, "Project 读书 already
    // created" would have been looked up, found no row and stayed English.
    QCOMPARE(Messages::translate("Project @project already created", parameters),
             "项目 读书 已存在");
    // The installed translator is switched in place; the next lookup follows without installing it
    // again.
    translator.setChinese(false);
    QCOMPARE(Messages::translate("Project @project already created", parameters),
             "Project 读书 already created");
}

void TestMessages::localeFromLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QLocale>("locale");
    // The two languages lead to fixed locales with a territory, whatever the device uses.
    QTest::newRow("中文") << "中文" << QLocale(QLocale::Chinese, QLocale::China);
    QTest::newRow("English") << "English" << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("System") << "System" << QLocale::system();
    // "fr" would be a valid locale code, but only the known language names count. Anything else
    // falls back to the device's locale, as "System" does.
    QTest::newRow("unknown") << "fr" << QLocale::system();
    QTest::newRow("empty") << "" << QLocale::system();
}

void TestMessages::localeFromLanguage()
{
    QFETCH(QString, language);
    QFETCH(QLocale, locale);
    QCOMPARE(::localeFromLanguage(language), locale);
}

void TestMessages::isChineseLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("chinese");
    QTest::newRow("zh_CN") << QLocale("zh_CN") << true;
    // Script and territory do not matter, only the language: Traditional and Simplified Chinese
    // both count.
    QTest::newRow("Traditional Chinese") << QLocale("zh_TW") << true;
    QTest::newRow("zh_Hant_HK") << QLocale("zh_Hant_HK") << true;
    QTest::newRow("zh_Hans_SG") << QLocale("zh_Hans_SG") << true;
    QTest::newRow("zh alone") << QLocale("zh") << true;
    QTest::newRow("en_US") << QLocale("en_US") << false;
    QTest::newRow("ja_JP") << QLocale("ja_JP") << false;
    QTest::newRow("C") << QLocale::c() << false;
}

void TestMessages::isChineseLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, chinese);
    QCOMPARE(::isChineseLocale(locale), chinese);
}

void TestMessages::isLocalOfZh_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("chinese");
    // Worked out from QLocale directly instead of with isChineseLocale(), so that the expectation
    // does not depend on a function under test.
    const bool deviceChinese = QLocale::system().language() == QLocale::Chinese;
    QTest::newRow("中文") << "中文" << true;
    QTest::newRow("English") << "English" << false;
    QTest::newRow("System follows the device") << "System" << deviceChinese;
    // The name of the language is "中文"; the code "zh" is unknown and gives false on an English
    // device.
    QTest::newRow("unknown follows the device") << "zh" << deviceChinese;
}

void TestMessages::isLocalOfZh()
{
    QFETCH(QString, language);
    QFETCH(bool, chinese);
    QCOMPARE(::isLocalOfZh(language), chinese);
}

void TestMessages::getLocaleReadsTheStoredLanguage_data()
{
    // A QJsonValue column can hold an undefined value besides strings, which the row "nothing
    // stored" needs.
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("中文") << QJsonValue("中文") << QLocale(QLocale::Chinese, QLocale::China);
    QTest::newRow("English") << QJsonValue("English")
                             << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("nothing stored") << QJsonValue(QJsonValue::Undefined) << QLocale::system();
    QTest::newRow("unknown") << QJsonValue("fr") << QLocale::system();
}

void TestMessages::getLocaleReadsTheStoredLanguage()
{
    QFETCH(QJsonValue, stored);
    QFETCH(QLocale, locale);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AppPaths::setDataDirectory(dir.path());
    SettingsStore::resetInstance();
    // getLocale() takes no argument, so the language can reach it only through the store, which
    // must be redirected to the temporary directory before this write.
    storage::getStorage().write(SettingsKeys::language, stored);
    QCOMPARE(::getLocale(), locale);
    // Undone before dir goes out of scope and deletes its folder, so later code does not go on
    // using this store.
    SettingsStore::resetInstance();
    AppPaths::setDataDirectory(QString());
}

// Texts and locales need no window system, so a QCoreApplication is enough here.
QTEST_GUILESS_MAIN(TestMessages)
#include "test_messages.moc"
