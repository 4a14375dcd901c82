#pragma once

class Router;

// The search screen's route. Its page makes its own search bar controller.
class SearchBinding {
public:
    static void bind(Router &router);
};
