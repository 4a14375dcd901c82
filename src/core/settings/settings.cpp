/*
 * Translates between typed display preferences and the JSON values of the settings store. Checking
 * happens on reading: the save functions store their argument as it is, and the getters map
 * whatever they find to a permitted value. A file edited by hand or written by another program
 * therefore cannot bring an unlisted line count or language to the callers.
 */
#include "settings/settings.h"

#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "settings/storage.h"

#include <algorithm>
#include <span>

namespace {
int storedChoice(QLatin1String key, std::span<const int> choices, int fallback)
{
    const double stored = storage::getStorage().value(key).toDouble(fallback);
    // Compared as doubles before the cast, so a stored 2.5 matches no choice and gives the
    // fallback instead of being cut to 2. The cast below runs only for a number equal to one of
    // the int choices.
    const bool known = std::ranges::any_of(choices, [stored](int n) { return n == stored; });
    return known ? static_cast<int>(stored) : fallback;
}
} // namespace

namespace settings {

int getStoredDisplayCardLines()
{
    return storedChoice(SettingsKeys::cardDisplayLines, displayCardLineChoices,
                        defaultDisplayCardLines);
}

void saveDisplayCardLine(int lines)
{
    storage::getStorage().write(SettingsKeys::cardDisplayLines, lines);
}

int getStoredCardTitleLines()
{
    return storedChoice(SettingsKeys::cardTitleLines, cardTitleLineChoices, defaultCardTitleLines);
}

void saveCardTitleLines(int lines)
{
    storage::getStorage().write(SettingsKeys::cardTitleLines, lines);
}

ThemeMode getSavedThemeMode()
{
    const QJsonValue stored = storage::getStorage().value(SettingsKeys::userThemeMode);
    // The kind is checked first, so a number or a missing value gives dark without going through
    // the name lookup.
    return stored.isString() ? themeModeFromName(stored.toString()) : ThemeMode::dark;
}

void saveThemeMode(ThemeMode mode)
{
    storage::getStorage().write(SettingsKeys::userThemeMode, themeModeName(mode));
}

QString getStoredLanguage()
{
    const QString stored = storage::getStorage().value(SettingsKeys::language).toString();
    // An exact, case-sensitive match: "english" is not a choice and reads as "System". A value
    // that is not a text becomes an empty string here, which matches no choice either.
    if (std::ranges::find(languageChoices, QStringView(stored)) != languageChoices.end()) {
        return stored;
    }
    return languageChoices.front().toString();
}

void saveLanguage(const QString &language)
{
    storage::getStorage().write(SettingsKeys::language, language);
}

bool getDetailCardMode()
{
    return storage::getStorage().value(SettingsKeys::detailCardMode).toBool(false);
}

void saveDetailCardMode(bool detailed)
{
    storage::getStorage().write(SettingsKeys::detailCardMode, detailed);
}

} // namespace settings
