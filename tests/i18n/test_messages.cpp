#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "storage/app_paths.h"
#include "ui/i18n/locale_choice.h"
#include "ui/i18n/messages.h"
#include "ui/i18n/translation_catalogue.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

class TestMessages : public QObject {
    Q_OBJECT

private slots:
    void fill_data();
    void fill();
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
    QTest::newRow("name kept as entered")
        << "Project @project already created" << QVariantMap{{"project", " a  b "}}
        << "Project  a  b  already created";
    QTest::newRow("no parameters") << "Project @project already created" << QVariantMap{}
                                   << "Project @project already created";
    QTest::newRow("unknown name stays")
        << "@other and @project" << QVariantMap{{"project", "X"}} << "@other and X";
    QTest::newRow("longest name wins")
        << "@project @p" << QVariantMap{{"p", "1"}, {"project", "2"}} << "2 1";
    QTest::newRow("value is not filled again")
        << "@a @b" << QVariantMap{{"a", "@b"}, {"b", "B"}} << "@b B";
    QTest::newRow("every occurrence") << "@n+@n" << QVariantMap{{"n", 3}} << "3+3";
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

void TestMessages::translateFillsAfterLookup()
{
    QTranslator chinese;
    QVERIFY(chinese.load(catalogueFor(QLocale(QLocale::Chinese, QLocale::China))));
    QCoreApplication::installTranslator(&chinese);
    const QVariantMap parameters{{"project", "读书"}};
    QCOMPARE(Messages::translate("Project @project already created", parameters),
             "项目 读书 已存在");
    QCoreApplication::removeTranslator(&chinese);
    QCOMPARE(Messages::translate("Project @project already created", parameters),
             "Project 读书 already created");
}

void TestMessages::localeFromLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("中文") << "中文" << QLocale(QLocale::Chinese, QLocale::China);
    QTest::newRow("English") << "English" << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("System") << "System" << QLocale::system();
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
    const bool deviceChinese = QLocale::system().language() == QLocale::Chinese;
    QTest::newRow("中文") << "中文" << true;
    QTest::newRow("English") << "English" << false;
    QTest::newRow("System follows the device") << "System" << deviceChinese;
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
    storage::getStorage().write(SettingsKeys::language, stored);
    QCOMPARE(::getLocale(), locale);
    SettingsStore::resetInstance();
    AppPaths::setDataDirectory(QString());
}

QTEST_GUILESS_MAIN(TestMessages)
#include "test_messages.moc"
