#pragma once

class Router;

// The route of a project's folder screen: its page, and a
// CardsOfProjectController made for the project id of every opening.
class CardsOfProjectBinding {
public:
    static void bind(Router &router);
};
