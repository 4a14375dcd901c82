/*
 * Puts change signals on top of the settings functions. The object holds no copy of a preference:
 * getters read the settings each time, and setters all go through store, which reads, saves, reads
 * again and compares. Changes made by calling the settings functions directly therefore show up in
 * the getters but send no signal.
 */
#include "settings/display_preferences.h"

#include "settings/settings.h"

DisplayPreferences &DisplayPreferences::instance()
{
    // Never deleted, so it stays usable for code that runs late in the program's exit.
    static DisplayPreferences *shared = new DisplayPreferences();
    return *shared;
}

template<typename Read, typename Save, typename Value>
void DisplayPreferences::store(Read read, Save save, const Value &value,
                               void (DisplayPreferences::*changed)())
{
    // Must be read before save, which overwrites the old value.
    const auto before = read();
    save(value);
    // Compares what is read back, not the value passed in, because reading turns an unknown choice
    // into the default: with 1 content line stored, setting 4 reads back as 1 and sends no signal.
    if (read() != before) {
        emit(this->*changed)();
    }
}

ThemeMode DisplayPreferences::themeMode() const
{
    return settings::getSavedThemeMode();
}

void DisplayPreferences::setThemeMode(ThemeMode mode)
{
    store(settings::getSavedThemeMode, settings::saveThemeMode, mode,
          &DisplayPreferences::themeModeChanged);
}

QString DisplayPreferences::language() const
{
    return settings::getStoredLanguage();
}

void DisplayPreferences::setLanguage(const QString &language)
{
    store(settings::getStoredLanguage, settings::saveLanguage, language,
          &DisplayPreferences::languageChanged);
}

int DisplayPreferences::contentLines() const
{
    return settings::getStoredDisplayCardLines();
}

void DisplayPreferences::setContentLines(int lines)
{
    store(settings::getStoredDisplayCardLines, settings::saveDisplayCardLine, lines,
          &DisplayPreferences::contentLinesChanged);
}

int DisplayPreferences::titleLines() const
{
    return settings::getStoredCardTitleLines();
}

void DisplayPreferences::setTitleLines(int lines)
{
    store(settings::getStoredCardTitleLines, settings::saveCardTitleLines, lines,
          &DisplayPreferences::titleLinesChanged);
}

bool DisplayPreferences::detailCardMode() const
{
    return settings::getDetailCardMode();
}

void DisplayPreferences::setDetailCardMode(bool detailed)
{
    store(settings::getDetailCardMode, settings::saveDetailCardMode, detailed,
          &DisplayPreferences::detailCardModeChanged);
}
