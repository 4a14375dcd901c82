#pragma once

class Router;

// The card editor's route: its screen, and an EditedCardController made for
// every opening of it from the route's EditScreenArguments.
class EditCardBinding {
public:
    static void bind(Router &router);
};
