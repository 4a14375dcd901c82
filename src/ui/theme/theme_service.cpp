/*
 * Gives QML the theme mode and font families without storing them: the mode is read from and
 * written to the shared DisplayPreferences, whose change signal is passed on here.
 */
#include "ui/theme/theme_service.h"

#include "settings/display_preferences.h"
#include "settings/settings.h"
#include "ui/theme/app_fonts.h"

#include <QMetaEnum>

ThemeService::ThemeService(QObject *parent) : QObject(parent)
{
    connect(&DisplayPreferences::instance(), &DisplayPreferences::themeModeChanged, this,
            &ThemeService::themeModeChanged);
}

QString ThemeService::themeModeToStr(ThemeMode mode)
{
    return themeModeName(mode);
}

ThemeMode ThemeService::strToThemeMode(const QString &text)
{
    return themeModeFromName(text);
}

ThemeMode ThemeService::userThemeMode()
{
    return settings::getSavedThemeMode();
}

ThemeService::Mode ThemeService::themeMode() const
{
    // The cast goes by number, so Mode and ThemeMode must keep equal values for the same modes.
    return Mode(DisplayPreferences::instance().themeMode());
}

void ThemeService::setThemeMode(Mode mode)
{
    // An enum argument can hold a number that names no mode; valueToKey() gives null for it, and
    // the preferences stay untouched.
    if (!QMetaEnum::fromType<Mode>().valueToKey(mode)) {
        qWarning("No theme mode %d; the mode stays", int(mode));
        return;
    }
    DisplayPreferences::instance().setThemeMode(ThemeMode(mode));
}

QString ThemeService::fontFamily() const
{
    return AppFonts::textFamily();
}

QString ThemeService::iconFontFamily() const
{
    return AppFonts::iconFamily();
}
