/*
 * Gives QML the card list preferences without holding any state: getters and setters go straight
 * to DisplayPreferences, and its signals are forwarded as the properties' own. A value changed
 * elsewhere, such as in the settings panel, therefore reaches bindings here too.
 */
#include "card_line_settings.h"

#include "restart_wrapper.h"
#include "settings/display_preferences.h"

CardLineSettings::CardLineSettings(QObject *parent) : QObject(parent)
{
    const DisplayPreferences *preferences = &DisplayPreferences::instance();
    connect(preferences, &DisplayPreferences::contentLinesChanged, this,
            &CardLineSettings::contentLinesChanged);
    connect(preferences, &DisplayPreferences::titleLinesChanged, this,
            &CardLineSettings::titleLinesChanged);
    connect(preferences, &DisplayPreferences::detailCardModeChanged, this,
            &CardLineSettings::detailCardModeChanged);
}

int CardLineSettings::contentLines() const
{
    return DisplayPreferences::instance().contentLines();
}

void CardLineSettings::setContentLines(int lines)
{
    DisplayPreferences::instance().setContentLines(lines);
    // The restart must come after the store, or the rebuilt lists would read the old count. It is
    // called directly here, not queued.
    RestartWrapper::instance().restartApp();
}

int CardLineSettings::titleLines() const
{
    return DisplayPreferences::instance().titleLines();
}

void CardLineSettings::setTitleLines(int lines)
{
    DisplayPreferences::instance().setTitleLines(lines);
    RestartWrapper::instance().restartApp();
}

bool CardLineSettings::detailCardMode() const
{
    return DisplayPreferences::instance().detailCardMode();
}

void CardLineSettings::setDetailCardMode(bool detailed)
{
    // No restart is needed: detailCardModeChanged lets bindings update the lists in place.
    DisplayPreferences::instance().setDetailCardMode(detailed);
}
