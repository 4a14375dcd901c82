/*
 * Converts theme modes to names and back, with the switch as the only place the names are spelled.
 */
#include "settings/theme_mode.h"

#include <array>

namespace {
constexpr std::array<ThemeMode, 3> modes{ThemeMode::system, ThemeMode::light, ThemeMode::dark};
} // namespace

QString themeModeName(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::system:
        return QStringLiteral("system");
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    }
    Q_UNREACHABLE();
}

ThemeMode themeModeFromName(const QString &name)
{
    // Searches by calling themeModeName, so a mode missing from modes would come back as system.
    for (const ThemeMode mode : modes) {
        if (themeModeName(mode) == name) {
            return mode;
        }
    }
    return ThemeMode::system;
}
