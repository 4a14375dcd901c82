/*
 * Hands the theme mode from DisplayPreferences to QML and back without keeping a copy, so a mode
 * set elsewhere in the process shows here too, and its change signal is passed on as this object's
 * own. The static functions convert and read the stored mode through the settings code, and the
 * fonts come from AppFonts.
 */
#include "ui/theme/theme_service.h"

#include "settings/display_preferences.h"
#include "settings/settings.h"
#include "ui/theme/app_fonts.h"

#include <QGuiApplication>
#include <QMetaEnum>
#include <QQuickWindow>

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
    return Mode(DisplayPreferences::instance().themeMode());
}

void ThemeService::setThemeMode(Mode mode)
{
    // An enum argument can carry an integer outside the enum, and valueToKey returns null for it.
    // Such a mode, say 7, is logged and dropped before it reaches the preferences.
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

bool ThemeService::layerEffects() const
{
    // The backend chosen in code, else through Qt's variable; the offscreen
    // platform has no OpenGL, and Qt Quick falls back to software there.
    QString backend = QQuickWindow::sceneGraphBackend();
    if (backend.isEmpty()) {
        backend = qEnvironmentVariable("QT_QUICK_BACKEND");
    }
    return backend != QLatin1String("software") && backend != QLatin1String("sw") &&
           QGuiApplication::platformName() != QLatin1String("offscreen");
}
