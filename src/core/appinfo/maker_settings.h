#pragma once

#include "appinfo/app_info.h"

#include <QString>

// The maker's addresses and contact values, settings of the build (CMake
// cache variables of the same names in upper case with the prefix VINTREL_).
// An empty value means the build has none.
namespace MakerSettings {
// The maker's static web server, such as "https://example.org"; the
// application information is fetched from its "/vintrel/config.json".
QString appInfoServer();
// The application information used when the server's cannot be loaded:
// "app_version" "1.0.0" and the build's contact values and guide addresses.
AppInfo fallbackAppInfo();
// QQ's page of a group's QR code, which the Android join link opens.
QString qqGroupQrPage();
// The name of the maker's WeChat official account, and its introduction page.
QString wechatOfficialAccount();
QString wechatAccountPage();
// The author's Weibo user id and profile page.
QString weiboUid();
QString weiboPage();
// The hosted legal pages.
QString privacyPolicyPage();
QString userAgreementPage();
} // namespace MakerSettings
