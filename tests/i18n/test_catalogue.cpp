/*
 * Checks the Chinese catalogue against a table of expected texts written out by hand. The table is
 * compared with two forms of it: the compiled catalogue, loaded once into a translator and asked
 * for each key, and the translation source file, whose keys must match the table one by one.
 * Further tests check that near misses of a key find nothing and which catalogue a locale gets.
 * Adding, removing or rewording a text therefore means changing the source file and the table
 * together.
 */
#include "i18n/ts_messages.h"
#include "ui/i18n/translation_catalogue.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <QTranslator>

namespace {
// One expected text and its translation, held as UTF-8 literals so that the table can be
// constexpr; the tests convert them with QString::fromUtf8. Two keys may share the same Chinese,
// as "System" and "system" do, but a key may appear only once. Placeholders such as @size or
// @title stand unchanged on both sides.
struct Row {
    const char *key;
    const char *chinese;
};

// Every text of the interface with its Chinese. Keys are exact: letter case and
// trailing spaces count ("Links" and "Links " are two texts).
constexpr Row rows[]{
    {"Theme mode", "主题模式"},
    {"Language", "语言"},
    {"Export backup", "导出备份"},
    {"Import backup", "导入备份"},
    {"Restore by share backup file to vintrel", "将备份分享到岚柯来还原"},
    {"Settings", "设置"},
    {"Surfing", "漫步"},
    {"Tag", "标签"},
    {"Search Vintrel", "搜索岚柯"},
    {"Add", "添加"},
    {"Edit", "编辑"},
    {"References", "引用"},
    {"Parent Card", "父卡片"},
    {"Search By Title", "输入标题查找"},
    {"Input tag", "输入标签"},
    {"Search project, tag or title", "搜索项目、标签或标题"},
    {"Browse", "浏览"},
    {"Cancel", "取消"},
    {"Ok", "确认"},
    {"Children", "后代"},
    {"Content", "汲取日常中的奥秘，吐露冰雪般的凝思"},
    {"Show duplicates", "显示重复"},
    {"Importing backup data successfully", "导入备份数据成功"},
    {"Not valid backup file of vintrel", "不是有效的岚柯笔记备份文件"},
    {"This backup was made by a newer version of vintrel; update vintrel to import it",
     "此备份由更新版本的岚柯笔记创建，请先更新岚柯笔记再导入"},
    {"System", "跟随系统"},
    {"system", "跟随系统"},
    {"Light", "白色"},
    {"Dark", "黑色"},
    {"Join QQ group", "QQ 交流群"},
    {"Weibo", "作者微博"},
    {"Join WeChat group", "微信交流群"},
    {"Follow WeChat Official Accounts", "关注公众号: 岚柯笔记"},
    {"User Agreement and Privacy Policy", "用户协议和隐私政策"},
    {"User Agreement", "用户协议"},
    {"Privacy Policy", "隐私政策"},
    {"Check update", "检查更新"},
    {"current", "当前"},
    {"Current version: ", "当前版本: "},
    {"Export as Markdown files", "导出 Markdown 文件"},
    {"Already the latest version", "已是最新版本"},
    {"Failed to check the latest version", "检查最新版本失败"},
    {"User guide", "使用指南"},
    {"Failed to access the user guide", "访问用户指南失败"},
    {"Please share backup file to other targets", "请将备份文件分享到其他应用备份"},
    {"Enable", "开启"},
    {"Cloud backup", "云备份"},
    {"(unset)", "(未设置)"},
    {"(connected)", "(已生效)"},
    {"Connected", "已生效，备份中"},
    {"Unconnected, click to retry", "连接失败，点击重试"},
    {"Save and connect", "保存并开始备份"},
    {"(syncing)", "(备份中)"},
    {"(unconnected)", "(备份失败)"},
    {"Cloud backup failed", "云备份失败"},
    {"Failed to connect cloud backup service", "无法连接云备份服务器"},
    {"Leave empty for Nutstore", "留空默认使用坚果云"},
    {"NutStore", "坚果云"},
    {"Account or password is wrong", "用户名或密码错误"},
    {"Failed to connect to service", "无法连接到服务器"},
    {"connection succeeded", "连接成功"},
    {"WebDAV host", "WebDAV 地址"},
    {"WebDAV account", "WebDAV 账号"},
    {"WebDAV password", "WebDAV 密码"},
    {"This field cant be empty", "字段不能为空"},
    {"Restore backup", "还原备份"},
    {"Restoring", "还原中"},
    {"Exporting", "导出中"},
    {"Card not found", "卡片未找到"},
    {"Tag not found", "标签未找到"},
    {"Copy card", "复制卡片"},
    {"Delete", "删除卡片"},
    {"Delete Card?", "删除卡片？"},
    {"Delete successfully", "删除成功"},
    {"Delete failed, please remove the reference to the card from other cards first",
     "删除失败，请先移除其他卡片对该卡片的引用"},
    {"Copy title", "复制标题"},
    {"Copy content", "复制内容"},
    {"Copy successfully", "复制成功"},
    {"Add to project", "添加到项目"},
    {"Add child card", "添加子卡片"},
    {"Restore successfully", "还原成功"},
    {"Nutstore requires generated webdav password", "坚果云需要生成的应用密码，点击查看教程"},
    {"Projects", "项目"},
    {"Add folder", "添加文件夹"},
    {"Name", "名字"},
    {"Description", "描述"},
    {"New added", "新增"},
    {"Remove folder", "移除文件夹"},
    {"New project", "新项目"},
    {"Project name cant be empty", "项目名不能为空"},
    {"Add successfully", "添加成功"},
    {"Project @project already created", "项目 @project 已存在"},
    {"Remove from project", "从项目中移除"},
    {"The folder is not empty", "文件夹不为空，无法移除"},
    {"Move to folder", "移动到文件夹"},
    {"Move successfully", "移动成功"},
    {"Add cards to the project by ", "添加卡片 "},
    {"Empty project", "空项目"},
    {"Only Title", "仅标题"},
    {"Links ", "引用数"},
    {"Links", "引用"},
    {"Backlinks", "被引"},
    {"Backlinks ", "被引用数"},
    {"Chars", "字数"},
    {"Random", "随机排序"},
    {"Date Edited", "更新时间"},
    {"Content Length", "内容长度"},
    {"Parents", "父卡片数"},
    {"Children ", "子卡片数"},
    {"Include References", "显示引用"},
    {"Card Content Display Lines", "卡片内容显示行数"},
    {"Card Title Display Lines", "卡片标题显示行数"},
    {"Copied as Markdown successfully", "成功复制为 Markdown"},
    {"Trash", "回收站"},
    {"Clear trash forever?", "永久清空回收站？"},
    {"Clear successfully", "清除成功"},
    {"Delete forever?", "永久删除？"},
    {"Delete successfully?", "删除成功"},
    {"Restore card?", "还原内容"},
    // The standard text menus and the window title.
    {"Copy", "复制"},
    {"Cut", "剪切"},
    {"Paste", "粘贴"},
    {"Select all", "全选"},
    {"Vintrel", "岚柯"},
    // The editor's refusals to save.
    {"The content is larger than @size MB; split it into several cards",
     "内容超过 @size MB，请拆分成多张卡片"},
    {"The reference [[@title…]] is longer than a title may be (@length characters)",
     "引用 [[@title…]] 超过了标题的长度上限（@length 个字符）"},
    // The editor when another program changed the card meanwhile.
    {"Changed elsewhere", "卡片已在别处修改"},
    {"This card was changed by another program or window after you opened it.",
     "打开这张卡片后，它已被其他程序或窗口修改。"},
    {"Overwrite", "覆盖"},
    {"Keep both", "两者都保留"},
    {"Back to editing", "返回编辑"},
    {"The card was deleted elsewhere; your text is saved as a new card",
     "卡片已在别处删除，内容已另存为新卡片"},
    {"Another program is writing the notes; your text is kept, please save again",
     "其他程序正在写入笔记，内容已保留，请再次保存"},
    {"Another program is using the notes; please try again", "其他程序正在使用笔记，请稍后再试"},
    {"The notes cannot be changed: the file is read-only", "笔记无法修改：文件是只读的"},
    {"The notes could not be read or written", "无法读取或写入笔记"},
    {"The card no longer exists", "卡片已不存在"},
    {"The card cannot be saved as it is", "卡片当前的内容无法保存"},
    {"Something went wrong; nothing was changed", "出现错误，未做任何更改"},
    {"Import Markdown folder", "导入 Markdown 文件夹"},
    {"Choose a folder of Markdown notes", "选择 Markdown 笔记所在的文件夹"},
    {"Reading the notes", "正在读取笔记"},
    {"Importing @done of @total", "正在导入：@done / @total"},
    {"Imported @count cards, @skipped skipped", "已导入 @count 张卡片，跳过 @skipped 个"},
    {"No Markdown file in this folder could be imported", "此文件夹中没有可导入的 Markdown 文件"},
    {"The folder dialog cannot be opened", "无法打开文件夹对话框"},
    {"Restored under the title @title", "已还原，标题改为 @title"},
    {"A tag name cannot be empty", "标签名不能为空"},
    {"A tag named @name already exists", "标签 @name 已存在"},
    {"No cards yet — press + to write the first one", "还没有卡片——点 + 写下第一张"},
    // The notices of the settings panel's contact rows.
    {"Copied the QQ group number ", "已拷贝 QQ 群号 "},
    {"Copied the official account name @name; open WeChat and follow it",
     "已拷贝公众号名称「@name」，请打开微信搜索并关注"},
    {"Copied the author's Weibo address; open it in a browser",
     "已拷贝作者微博链接，请复制到浏览器访问"},
    {"The file dialog cannot be opened", "无法打开文件对话框"},
    {"The share sheet cannot be opened", "无法打开分享面板"},
    {"The file could not be written", "无法写入文件"},
    {"There are no cards to export", "没有可导出的卡片"},
    {"The cards are still being read; try again in a moment", "卡片仍在读取中，请稍后再试"},
    {"Restore @file?", "还原 @file？"},
    {"The cards on this device are replaced by the backup. They are uploaded first as a copy whose "
     "name ends with _restore.",
     "本设备上的卡片将被备份替换。替换前会先上传一份名称以 _restore 结尾的副本。"},
    {"No keychain is available: the password is kept only until vintrel closes",
     "没有可用的钥匙串：密码只保留到岚柯关闭为止"},
};

// Qt looks a text up by context and source text together. This name must equal the context in the
// catalogue, or the lookups in everyKeyHasItsChinese would find nothing.
const char *const context = "Messages";
} // namespace

// The lookup tests share m_chinese, which initTestCase fills before they run and which they only
// read.
class TestCatalogue : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyKeyHasItsChinese_data();
    void everyKeyHasItsChinese();
    void sourceFileHoldsEveryKeyOnce();
    void textsWithoutRow_data();
    void textsWithoutRow();
    void catalogueForLocale_data();
    void catalogueForLocale();

private:
    QTranslator m_chinese;
};

// Qt Test calls this once before the other functions and skips them if it fails, so a catalogue
// that cannot be loaded shows up as one failure instead of one per key.
void TestCatalogue::initTestCase()
{
    // The file name comes from catalogueFor, the function that catalogueForLocale tests, so the
    // name it returns for Chinese is also shown to be loadable.
    QVERIFY(m_chinese.load(catalogueFor(QLocale(QLocale::Chinese, QLocale::China))));
}

void TestCatalogue::everyKeyHasItsChinese_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("chinese");
    for (const Row &row : rows) {
        // The quotes in the row name make a trailing space visible in the test output, where
        // "Links" and "Links " would otherwise look alike.
        QTest::addRow("\"%s\"", row.key)
            << QString::fromUtf8(row.key) << QString::fromUtf8(row.chinese);
    }
}

// Asks the compiled catalogue for each key. A key it does not hold gives an empty string, which
// differs from the expected Chinese, so a missing text fails here just like a wrong one.
void TestCatalogue::everyKeyHasItsChinese()
{
    QFETCH(QString, key);
    QFETCH(QString, chinese);
    QCOMPARE(m_chinese.translate(context, key.toUtf8().constData()), chinese);
}

void TestCatalogue::sourceFileHoldsEveryKeyOnce()
{
    // The path comes from a macro defined outside this file. It has to expand to a string literal,
    // since QStringLiteral accepts nothing else.
    QFile file(QStringLiteral(VINTREL_ZH_CATALOGUE_SOURCE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList keys;
    for (const TsMessage &message : readTsMessages(file)) {
        // A message filed under another context would not be found by the lookups above even if
        // its key were right, so it is rejected here.
        QCOMPARE(message.context, QLatin1String(context));
        keys.append(message.source);
    }
    QStringList expected;
    for (const Row &row : rows) {
        expected.append(QString::fromUtf8(row.key));
    }
    // Checked on its own because the comparison below would accept a key that stands twice in both
    // the file and the table. A set drops repeats: three keys with one repeated give a set of 2
    // against a list of 3.
    QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size());
    // Lists are compared with their order, so a new row belongs at the same position in the table
    // as its message has in the source file.
    QCOMPARE(keys, expected);
}

// Texts that must not be found. Several are one step away from a real key: "links" differs from
// "Links" only in case, "Links  " has one space more than the key "Links ", and "Edit project"
// merely begins with the key "Edit". They would be found if the lookup ignored case, trimmed
// spaces or matched beginnings.
void TestCatalogue::textsWithoutRow_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("(failed)") << "(failed)";
    QTest::newRow("中文") << "中文";
    QTest::newRow("English") << "English";
    QTest::newRow("other letter case") << "links";
    QTest::newRow("two trailing spaces") << "Links  ";
    QTest::newRow("leading space") << " Links";
    QTest::newRow("Edit project") << "Edit project";
    QTest::newRow("empty") << "";
}

void TestCatalogue::textsWithoutRow()
{
    QFETCH(QString, text);
    // An empty result is how QTranslator says that it has no translation.
    // QCoreApplication::translate then falls back to the source text, so such a text appears as it
    // was written.
    QVERIFY(m_chinese.translate(context, text.toUtf8().constData()).isEmpty());
}

// Whatever its script or region, a Chinese locale gets the one catalogue there is, Traditional
// Chinese included. The other locales get an empty name, which stands for no catalogue: the keys
// are English and serve as the interface text themselves.
void TestCatalogue::catalogueForLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("catalogue");
    const QString chinese = QStringLiteral(":/i18n/vintrel_zh_CN.qm");
    QTest::newRow("zh_CN") << QLocale("zh_CN") << chinese;
    QTest::newRow("Traditional Chinese") << QLocale("zh_TW") << chinese;
    QTest::newRow("zh_Hant_HK") << QLocale("zh_Hant_HK") << chinese;
    QTest::newRow("zh_Hans_SG") << QLocale("zh_Hans_SG") << chinese;
    // Without script and region the language alone has to be enough to choose the catalogue.
    QTest::newRow("zh alone") << QLocale("zh") << chinese;
    QTest::newRow("en_US: the keys themselves") << QLocale("en_US") << QString();
    QTest::newRow("en_GB") << QLocale("en_GB") << QString();
    QTest::newRow("C") << QLocale::c() << QString();
}

void TestCatalogue::catalogueForLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, catalogue);
    QCOMPARE(catalogueFor(locale), catalogue);
}

// Translators and resources need no display, so a QCoreApplication is enough. The .moc include has
// to stay because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
