#pragma once

#include <QString>

// The colour scheme the user chose: follow the device, or always light or dark.
enum class ThemeMode { system, light, dark };

// "system", "light" or "dark".
QString themeModeName(ThemeMode mode);
// The mode whose name equals the text exactly (case-sensitive); system for any
// other text.
ThemeMode themeModeFromName(const QString &name);
