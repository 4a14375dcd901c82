#pragma once

// Loads the embedded fonts, picks the control density of the platform and
// registers (once per process, before any QML is loaded) the QML singletons
// that the singletons Theme and S of the module Vintrel read: ThemeService and
// FeatureToggle in the module Vintrel.Services. FeatureToggle is registered in
// Vintrel as well, for the screens.
void registerThemeTypes();
