#pragma once

class Router;

// The routes of the card lists and the trash: their screens, and a new
// controller for every opening (the children list from the root card, the
// tag's list from the tag name, the trash without an argument).
class ListsBinding {
public:
    static void bind(Router &router);
};
