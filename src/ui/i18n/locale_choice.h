#pragma once

#include <QLocale>
#include <QString>

// The interface locale chosen by the "language" setting ("System", "中文" or
// "English"). Texts are shown in Chinese for every Chinese locale, whatever its
// country or script; any other locale shows the English keys.

// "中文" gives zh_CN, "English" gives en_US, anything else the device's locale.
QLocale localeFromLanguage(const QString &language);
// The locale of the stored language setting.
QLocale getLocale();
// Whether the language setting shows the interface in Chinese: true for
// "中文", false for "English", otherwise whether the device's language is
// Chinese.
bool isLocalOfZh(const QString &language);
// Whether texts are shown in Chinese under the locale.
bool isChineseLocale(const QLocale &locale);
