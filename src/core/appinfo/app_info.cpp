/*
 * Turns the server's JSON object into AppInfo fields and back, and builds the QQ group link from
 * those fields. Reading and writing share the key constants, so a key changed here changes for
 * both. A number read from the server is written back as text, and an empty field still goes into
 * the link as an empty value.
 */
#include "appinfo/app_info.h"

#include <QJsonValue>
#include <QUrlQuery>
#include <cmath>

namespace {
const QLatin1String appVersionKey("app_version");
const QLatin1String apkDownloadUrlKey("apk_download_url");
const QLatin1String wechatKey("wechat");
const QLatin1String qqGroupNumberKey("qq_group_number");
const QLatin1String qqGroupAndroidKeyKey("qq_group_android_key");
const QLatin1String qqGroupIosKeyKey("qq_group_ios_key");
const QLatin1String userGuideZhKey("user_guide_zh");
const QLatin1String userGuideEnKey("user_guide_en");

// A string is returned as it stands. Anything else that is not a number, a missing key included,
// becomes NAN, fails isfinite and ends as empty text. For example, 123456 gives "123456", while
// 1.5 differs from its floor and gives empty text.
QString text(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (value.isString()) {
        return value.toString();
    }
    const double number = value.toDouble(NAN);
    // The bound is 2 to the power 53, above which a double no longer holds every whole number:
    // 9007199254740993 would arrive as 9007199254740992, so the bound itself is refused too. It
    // also keeps the cast to qint64 in range.
    const bool whole = std::isfinite(number) && number == std::floor(number) &&
                       std::abs(number) < 9007199254740992.0;
    return value.isDouble() && whole ? QString::number(qint64(number)) : QString();
}
} // namespace

AppInfo AppInfo::fromJson(const QJsonObject &object)
{
    AppInfo info;
    info.appVersion = text(object, appVersionKey);
    info.apkDownloadUrl = text(object, apkDownloadUrlKey);
    info.wechat = text(object, wechatKey);
    info.qqGroupNumber = text(object, qqGroupNumberKey);
    info.qqGroupAndroidKey = text(object, qqGroupAndroidKeyKey);
    info.qqGroupIosKey = text(object, qqGroupIosKeyKey);
    info.userGuideZh = text(object, userGuideZhKey);
    info.userGuideEn = text(object, userGuideEnKey);
    return info;
}

QJsonObject AppInfo::toJson() const
{
    return {
        {appVersionKey, appVersion},       {apkDownloadUrlKey, apkDownloadUrl},
        {qqGroupNumberKey, qqGroupNumber}, {qqGroupAndroidKeyKey, qqGroupAndroidKey},
        {qqGroupIosKeyKey, qqGroupIosKey}, {userGuideZhKey, userGuideZh},
        {userGuideEnKey, userGuideEn},
    };
}

QUrl AppInfo::qqGroupUri(bool android, const QUrl &qrPage) const
{
    QUrlQuery query;
    QUrl link;
    if (android) {
        QUrl page = qrPage;
        QUrlQuery pageQuery;
        pageQuery.setQueryItems({{QStringLiteral("from"), QStringLiteral("app")},
                                 {QStringLiteral("p"), QStringLiteral("android")},
                                 {QStringLiteral("k"), qqGroupAndroidKey}});
        page.setQuery(pageQuery);
        link = QUrl(QStringLiteral("mqqopensdkapi://bizAgent/qm/qr"));
        // The page's address is a value inside another query: encoding turns its "&" into "%26"
        // and its "=" into "%3D", so its own parameters do not end the "url" item.
        query.addQueryItem(QStringLiteral("url"),
                           QString::fromLatin1(QUrl::toPercentEncoding(page.toString())));
    } else {
        link = QUrl(QStringLiteral("mqqapi://card/show_pslcard"));
        query.setQueryItems({{QStringLiteral("src_type"), QStringLiteral("internal")},
                             {QStringLiteral("version"), QStringLiteral("1")},
                             {QStringLiteral("uin"), qqGroupNumber},
                             {QStringLiteral("key"), qqGroupIosKey},
                             {QStringLiteral("card_type"), QStringLiteral("group")},
                             {QStringLiteral("source"), QStringLiteral("external")},
                             {QStringLiteral("jump_from"), QStringLiteral("webapi")}});
    }
    link.setQuery(query);
    return link;
}
