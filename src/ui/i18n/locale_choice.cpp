/*
 * Maps the text of the language setting to a QLocale and tells whether a locale counts as Chinese,
 * judging by its language alone.
 */
#include "ui/i18n/locale_choice.h"

#include "settings/settings.h"

namespace {
// The choices are taken by position, so reordering settings::languageChoices would change which
// locale each text gives.
constexpr QStringView chinese = settings::languageChoices[1];
constexpr QStringView english = settings::languageChoices[2];
} // namespace

QLocale localeFromLanguage(const QString &language)
{
    if (language == chinese) {
        return QLocale(QLocale::Chinese, QLocale::China);
    }
    if (language == english) {
        return QLocale(QLocale::English, QLocale::UnitedStates);
    }
    return QLocale::system();
}

QLocale getLocale()
{
    return localeFromLanguage(settings::getStoredLanguage());
}

bool isLocalOfZh(const QString &language)
{
    return isChineseLocale(localeFromLanguage(language));
}

bool isChineseLocale(const QLocale &locale)
{
    return locale.language() == QLocale::Chinese;
}
