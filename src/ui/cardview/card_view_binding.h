#pragma once

class Router;

// The card view's route: its screen, and a CardViewController made for every
// opening of it from the route's CardViewScreenArguments.
class CardViewBinding {
public:
    static void bind(Router &router);
};
