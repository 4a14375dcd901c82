#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

// What the maker's web server tells the application: the latest version,
// where the user guides are and how to reach the maker's community. Every key
// of the JSON object is optional; a missing one leaves its field empty.
struct AppInfo {
    QString appVersion;        // "app_version"
    QString apkDownloadUrl;    // "apk_download_url"
    QString wechat;            // "wechat"
    QString qqGroupNumber;     // "qq_group_number"
    QString qqGroupAndroidKey; // "qq_group_android_key"
    QString qqGroupIosKey;     // "qq_group_ios_key"
    QString userGuideZh;       // "user_guide_zh"
    QString userGuideEn;       // "user_guide_en"

    // Values are texts; a whole number is taken as its digits (a group number
    // is often written as a number), any other kind of value as empty.
    static AppInfo fromJson(const QJsonObject &object);
    // The same keys without "wechat".
    QJsonObject toJson() const;

    // The QQ application's link that joins the group. On Android it opens
    // the group's QR page (qrPage with "from", "p" and "k"); elsewhere the
    // group's card by its number and key.
    QUrl qqGroupUri(bool android, const QUrl &qrPage) const;
    // The Chinese or the English user guide's address.
    QString userGuide(bool chinese) const { return chinese ? userGuideZh : userGuideEn; }

    bool operator==(const AppInfo &) const = default;
};
