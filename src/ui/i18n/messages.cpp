/*
 * Holds the Chinese texts by English key and fills "@name" placeholders in any text. Two constant
 * tables feed one hash, built on first use, which chinese() searches. translate() does not read
 * the tables itself: it asks the application's installed translators and passes the answer to
 * fill(), which can also be used alone on a text that is already translated.
 */
#include "ui/i18n/messages.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace {
// Keys are matched exactly, including case and trailing spaces: "Links" and "Links " are two
// entries with different translations, as are "Children" and "Children ", so trimming a key would
// show the wrong text. A translation must keep the "@name" placeholders of its key unchanged, or
// fill() finds nothing to replace. The size is part of the type: a row too many does not compile,
// while a row too few leaves an empty one at the end, so change the number together with the rows.
constexpr std::array<Messages::Row, 125> table{{
    {u"Theme mode", u"主题模式"},
    {u"Language", u"语言"},
    {u"Export backup", u"导出备份"},
    {u"Import backup", u"导入备份"},
    {u"Restore by share backup file to vintrel", u"将备份分享到岚柯来还原"},
    {u"Settings", u"设置"},
    {u"Surfing", u"漫步"},
    {u"Tag", u"标签"},
    {u"Search Vintrel", u"搜索岚柯"},
    {u"Add", u"添加"},
    {u"Edit", u"编辑"},
    {u"References", u"引用"},
    {u"Parent Card", u"父卡片"},
    {u"Search By Title", u"输入标题查找"},
    {u"Input tag", u"输入标签"},
    {u"Search project, tag or title", u"搜索项目、标签或标题"},
    {u"Browse", u"浏览"},
    {u"Cancel", u"取消"},
    {u"Ok", u"确认"},
    {u"Children", u"后代"},
    {u"Content", u"汲取日常中的奥秘，吐露冰雪般的凝思"},
    {u"Show duplicates", u"显示重复"},
    {u"Importing backup data successfully", u"导入备份数据成功"},
    {u"Not valid backup file of vintrel", u"不是有效的岚柯笔记备份文件"},
    {u"System", u"跟随系统"},
    {u"system", u"跟随系统"},
    {u"Light", u"白色"},
    {u"Dark", u"黑色"},
    {u"Join QQ group", u"QQ 交流群"},
    {u"Weibo", u"作者微博"},
    {u"Join WeChat group", u"微信交流群"},
    // Followed by the name of the maker's official account.
    {u"Follow WeChat Official Accounts", u"关注公众号: 岚柯笔记"},
    {u"User Agreement and Privacy Policy", u"用户协议和隐私政策"},
    {u"User Agreement", u"用户协议"},
    {u"Privacy Policy", u"隐私政策"},
    {u"Check update", u"检查更新"},
    {u"current", u"当前"},
    {u"Current version: ", u"当前版本: "},
    {u"Export as Markdown files", u"导出 Markdown 文件"},
    {u"Already the latest version", u"已是最新版本"},
    {u"Failed to check the latest version", u"检查最新版本失败"},
    {u"User guide", u"使用指南"},
    {u"Failed to access the user guide", u"访问用户指南失败"},
    {u"Please share backup file to other targets", u"请将备份文件分享到其他应用备份"},
    {u"Enable", u"开启"},
    {u"Cloud backup", u"云备份"},
    {u"(unset)", u"(未设置)"},
    {u"(connected)", u"(已生效)"},
    {u"Connected", u"已生效，备份中"},
    {u"Unconnected, click to retry", u"连接失败，点击重试"},
    {u"Save and connect", u"保存并开始备份"},
    {u"(syncing)", u"(备份中)"},
    {u"(unconnected)", u"(备份失败)"},
    {u"Cloud backup failed", u"云备份失败"},
    {u"Failed to connect cloud backup service", u"无法连接云备份服务器"},
    {u"Leave empty for Nutstore", u"留空默认使用坚果云"},
    {u"NutStore", u"坚果云"},
    {u"Account or password is wrong", u"用户名或密码错误"},
    {u"Failed to connect to service", u"无法连接到服务器"},
    {u"connection succeeded", u"连接成功"},
    {u"WebDAV host", u"WebDAV 地址"},
    {u"WebDAV account", u"WebDAV 账号"},
    {u"WebDAV password", u"WebDAV 密码"},
    {u"This field cant be empty", u"字段不能为空"},
    {u"Restore backup", u"还原备份"},
    {u"Restoring", u"还原中"},
    {u"Exporting", u"导出中"},
    {u"Card not found", u"卡片未找到"},
    {u"Tag not found", u"标签未找到"},
    {u"Copy card", u"复制卡片"},
    {u"Delete", u"删除卡片"},
    {u"Delete Card?", u"删除卡片？"},
    {u"Delete successfully", u"删除成功"},
    {u"Delete failed, please remove the reference to the card from other cards first",
     u"删除失败，请先移除其他卡片对该卡片的引用"},
    {u"Copy title", u"复制标题"},
    {u"Copy content", u"复制内容"},
    {u"Copy successfully", u"复制成功"},
    {u"Add to project", u"添加到项目"},
    {u"Add child card", u"添加子卡片"},
    {u"Restore successfully", u"还原成功"},
    {u"Nutstore requires generated webdav password", u"坚果云需要生成的应用密码，点击查看教程"},
    {u"Projects", u"项目"},
    {u"Add folder", u"添加文件夹"},
    {u"Name", u"名字"},
    {u"Description", u"描述"},
    {u"New added", u"新增"},
    {u"Remove folder", u"移除文件夹"},
    {u"New project", u"新项目"},
    {u"Project name cant be empty", u"项目名不能为空"},
    {u"Add successfully", u"添加成功"},
    {u"Project @project already created", u"项目 @project 已存在"},
    {u"Remove from project", u"从项目中移除"},
    {u"The folder is not empty", u"文件夹不为空，无法移除"},
    {u"Move to folder", u"移动到文件夹"},
    {u"Move successfully", u"移动成功"},
    {u"Add cards to the project by ", u"添加卡片 "},
    {u"Empty project", u"空项目"},
    {u"Only Title", u"仅标题"},
    {u"Links ", u"引用数"},
    {u"Links", u"引用"},
    {u"Backlinks", u"被引"},
    {u"Backlinks ", u"被引用数"},
    {u"Chars", u"字数"},
    {u"Random", u"随机排序"},
    {u"Date Edited", u"更新时间"},
    {u"Content Length", u"内容长度"},
    {u"Parents", u"父卡片数"},
    {u"Children ", u"子卡片数"},
    {u"Include References", u"显示引用"},
    {u"Card Content Display Lines", u"卡片内容显示行数"},
    {u"Card Title Display Lines", u"卡片标题显示行数"},
    {u"Copied as Markdown successfully", u"成功复制为 Markdown"},
    {u"Trash", u"回收站"},
    {u"Clear trash forever?", u"永久清空回收站？"},
    {u"Clear successfully", u"清楚成功"},
    {u"Delete forever?", u"永久删除？"},
    {u"Delete successfully?", u"删除成功"},
    {u"Restore card?", u"还原内容"},
    {u"Changed elsewhere", u"卡片已在别处修改"},
    {u"This card was changed by another program or window after you opened it.",
     u"打开这张卡片后，它已被其他程序或窗口修改。"},
    {u"Overwrite", u"覆盖"},
    {u"Keep both", u"两者都保留"},
    {u"Back to editing", u"返回编辑"},
    {u"The card was deleted elsewhere; your text is saved as a new card",
     u"卡片已在别处删除，内容已另存为新卡片"},
    {u"Another program is writing the notes; your text is kept, please save again",
     u"其他程序正在写入笔记，内容已保留，请再次保存"},
}};

// Texts of the standard text menus, which a platform toolkit would translate.
constexpr std::array<Messages::Row, 4> textMenuTable{{
    {u"Copy", u"复制"},
    {u"Cut", u"剪切"},
    {u"Paste", u"粘贴"},
    {u"Select all", u"全选"},
}};

const QHash<QStringView, QStringView> &index()
{
    // Built once, on the first call, and shared from then on. The hash stores only views; they
    // stay valid because they point into string literals, which live as long as the program.
    static const QHash<QStringView, QStringView> rows = [] {
        QHash<QStringView, QStringView> byKey;
        byKey.reserve(qsizetype(table.size() + textMenuTable.size()));
        // The two arrays differ in size and therefore in type; spans give them a common type to
        // loop over. insert replaces an existing entry, so if a key were repeated, the later row
        // would win, and the text menu rows come last.
        for (const auto &rows : {std::span<const Messages::Row>(table),
                                 std::span<const Messages::Row>(textMenuTable)}) {
            for (const Messages::Row &row : rows) {
                byKey.insert(row.key, row.chinese);
            }
        }
        return byKey;
    }();
    return rows;
}
} // namespace

// Gives the main table only, without the text menu rows that chinese() also knows.
std::span<const Messages::Row> Messages::keys()
{
    return table;
}

QString Messages::chinese(const QString &key)
{
    // The view borrows the caller's text just for the lookup, so no copy is made. An unknown key
    // gives a null QString, which Qt takes from a translator to mean that it has no translation.
    const auto row = index().constFind(QStringView(key));
    return row == index().cend() ? QString() : row->toString();
}

QString Messages::translate(const char *key, const QVariantMap &parameters)
{
    // The key is translated with its placeholders still in it, and the values go in afterwards.
    // With project set to "Tea", "Project @project already created" becomes "项目 @project 已存在" in
    // Chinese and then "项目 Tea 已存在".
    return fill(QCoreApplication::translate(context, key), parameters);
}

QString Messages::fill(const QString &text, const QVariantMap &parameters)
{
    // More than a shortcut: with no names the pattern below would be "@()", which matches every
    // bare "@" and would delete it from the text.
    if (parameters.isEmpty()) {
        return text;
    }
    QStringList names = parameters.keys();
    // A regular expression takes the first alternative that fits, so longer names must come first.
    // With p and project given, "@(p|project)" would read "@project" as p's value followed by
    // "roject".
    std::ranges::sort(names,
                      [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (QString &name : names) {
        // Names are matched literally, even if they contain characters such as "." or "+". The
        // captured text is the plain name again, so it still works as the key into parameters.
        name = QRegularExpression::escape(name);
    }
    // One pass over the text, so a filled-in value is never filled in again.
    const QRegularExpression placeholder(QStringLiteral("@(%1)").arg(names.join(u'|')));
    QString filled;
    // Position just after the last placeholder handled. For "a @p b" with p set to 1, the match
    // covers 2 to 4: "a " and "1" are appended, copied becomes 4, and the rest " b" completes "a 1
    // b".
    qsizetype copied = 0;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text)) {
        filled += QStringView(text).sliced(copied, match.capturedStart() - copied);
        filled += parameters.value(match.captured(1)).toString();
        copied = match.capturedEnd();
    }
    // Adds the text after the last match, or the whole text when nothing matched. A placeholder
    // whose name is not among the parameters therefore stays as written.
    filled += QStringView(text).sliced(copied);
    return filled;
}
