#pragma once

class Router;

// The routes of the legal pages: the combined agreement and privacy page, and
// the two hosted pages. None needs a controller.
class SettingsBinding {
public:
    static void bind(Router &router);
};
