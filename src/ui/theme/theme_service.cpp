#include "ui/theme/theme_service.h"

#include "settings/settings.h"
#include "ui/theme/app_fonts.h"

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

QString ThemeService::storedModeName() const
{
    return themeModeToStr(userThemeMode());
}

QString ThemeService::saveModeName(const QString &text)
{
    const ThemeMode mode = strToThemeMode(text);
    settings::saveThemeMode(mode);
    return themeModeToStr(mode);
}

QString ThemeService::fontFamily() const
{
    return AppFonts::textFamily();
}

QString ThemeService::iconFontFamily() const
{
    return AppFonts::iconFamily();
}
