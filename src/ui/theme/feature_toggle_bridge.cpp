/*
 * Forwards each platform question from QML to the static function of the same name, keeping no
 * state of its own.
 */
#include "ui/theme/feature_toggle_bridge.h"

#include "platform/feature_toggle.h"

bool FeatureToggleBridge::isMobile() const
{
    return FeatureToggle::isMobile();
}

bool FeatureToggleBridge::isLargeScreen() const
{
    return FeatureToggle::isLargeScreen();
}

bool FeatureToggleBridge::isApple() const
{
    return FeatureToggle::isApple();
}

bool FeatureToggleBridge::isDesktop() const
{
    return FeatureToggle::isDesktop();
}
