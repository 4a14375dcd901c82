/*
 * Takes the user to the guide or to a contact by trying a link first and falling back to something
 * visible. Every link goes through LinkLauncher::openLink, whose false result leads to an error
 * notice for the guide, or to the clipboard and a timed notice through copyAndTell for QQ and
 * Weibo. Following the WeChat account chooses by platform instead, not by whether a link opened.
 */
#include "contact_actions.h"

#include "appinfo/app_info.h"
#include "appinfo/maker_settings.h"
#include "link_launcher.h"
#include "log/app_log.h"
#include "platform/feature_toggle.h"
#include "ui/i18n/messages.h"
#include "ui/shell/shell_services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrlQuery>

namespace {
bool isAndroid()
{
    // Android is inferred as the mobile platform that is not Apple's.
    return FeatureToggle::isMobile() && !FeatureToggle::isApple();
}

// Puts the text on the clipboard and shows the notice; nothing when there is
// no text to copy.
void copyAndTell(const QString &text, const QString &notice, int durationMs)
{
    // Returning before the clipboard is touched keeps what the user had copied, and no notice
    // claims a copy that did not happen.
    if (text.isEmpty()) {
        LOG_INFO() << "No contact value in this build to copy";
        return;
    }
    QGuiApplication::clipboard()->setText(text);
    ShellServices::instance().showInfo(notice, durationMs);
}

QUrl weiboAppLink()
{
    QUrl link(QStringLiteral("sinaweibo://userinfo"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("uid"), MakerSettings::weiboUid());
    link.setQuery(query);
    return link;
}
} // namespace

void ContactActions::openUserGuide(const AppInfo &info, bool chinese)
{
    // A guide without an address ends here too, because openLink answers false for an empty URL.
    if (!LinkLauncher::openLink(QUrl(info.userGuide(chinese)))) {
        ShellServices::instance().showError(
            Messages::translate(QT_TRANSLATE_NOOP("Messages", "Failed to access the user guide")));
    }
}

void ContactActions::launchQQorCopy(const AppInfo &info)
{
    // The group link depends on the platform, and the QR page is handed in as a further address
    // for it.
    if (LinkLauncher::openLink(
            info.qqGroupUri(isAndroid(), QUrl(MakerSettings::qqGroupQrPage())))) {
        return;
    }
    copyAndTell(info.qqGroupNumber,
                Messages::translate(QT_TRANSLATE_NOOP("Messages", "Copied the QQ group number ")) +
                    info.qqGroupNumber,
                copiedQQNoticeMs);
}

void ContactActions::followWechatAccount()
{
    const QString account = MakerSettings::wechatOfficialAccount();
    if (FeatureToggle::isMobile()) {
        copyAndTell(account,
                    Messages::translate(QT_TRANSLATE_NOOP("Messages",
                                                          "Copied the official account name @name; "
                                                          "open WeChat and follow it"),
                                        {{QStringLiteral("name"), account}}),
                    copiedLinkNoticeMs);
        return;
    }
    // The result is dropped: on desktops nothing is copied or shown when the page does not open.
    LinkLauncher::openLink(QUrl(MakerSettings::wechatAccountPage()));
}

void ContactActions::openWeibo()
{
    const QString page = MakerSettings::weiboPage();
    const bool hasUid = !MakerSettings::weiboUid().isEmpty();
    // The order matters: the application link is tried only with a uid, and the web page only when
    // that link was skipped or failed. Without a page address the second attempt fails as well,
    // and copyAndTell then only logs.
    if ((hasUid && LinkLauncher::openLink(weiboAppLink())) || LinkLauncher::openLink(QUrl(page))) {
        return;
    }
    copyAndTell(page,
                Messages::translate(QT_TRANSLATE_NOOP(
                    "Messages", "Copied the author's Weibo address; open it in a browser")),
                copiedLinkNoticeMs);
}
