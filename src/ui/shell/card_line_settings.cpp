#include "card_line_settings.h"

#include "settings/settings.h"

int CardLineSettings::contentLines()
{
    return settings::getStoredDisplayCardLines();
}

int CardLineSettings::titleLines()
{
    return settings::getStoredCardTitleLines();
}
