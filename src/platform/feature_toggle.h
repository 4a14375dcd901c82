#pragma once

// Platform predicates. VINTREL_OS=android|ios|macos|windows|linux overrides the
// real operating system so phone behaviour can be tried on a desktop.
class FeatureToggle {
public:
    static bool isMobile();
    static bool isLargeScreen();
    static bool isApple();
    static bool isDesktop();
};
