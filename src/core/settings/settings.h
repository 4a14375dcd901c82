#pragma once

#include "settings/theme_mode.h"

#include <QString>
#include <QStringView>
#include <array>

// Display, theme and language preferences kept in the settings store. A stored
// value that is missing, of another kind or not among the choices reads as the
// default.
namespace settings {
// Lines of content shown per card in lists; 9999 stands for all lines.
inline constexpr std::array<int, 9> displayCardLineChoices{1, 2, 3, 5, 8, 12, 25, 50, 9999};
inline constexpr int defaultDisplayCardLines = 1;
// Lines of title shown per card; 9999 stands for all lines.
inline constexpr std::array<int, 9> cardTitleLineChoices{1, 2, 3, 4, 5, 8, 12, 25, 9999};
inline constexpr int defaultCardTitleLines = 2;
// The first choice follows the device's language.
inline constexpr std::array<QStringView, 3> languageChoices{u"System", u"中文", u"English"};

int getStoredDisplayCardLines();
void saveDisplayCardLine(int lines);
int getStoredCardTitleLines();
void saveCardTitleLines(int lines);
// Dark when nothing is stored.
ThemeMode getSavedThemeMode();
void saveThemeMode(ThemeMode mode);
QString getStoredLanguage();
void saveLanguage(const QString &language);
// Whether card lists show the detailed card form; false when nothing is stored.
bool getDetailCardMode();
void saveDetailCardMode(bool detailed);
} // namespace settings
