import QtQuick
import Vintrel

// The page of "/search": nothing but the search bar, with a back button.
// Shortly after it shows, the bar opens with the initial query, if any.
RoutePage {
    id: root

    // The route's argument unless the page is given one.
    property string initialQuery: typeof routeArgument === "string" ? routeArgument : ""
    property bool opened: false

    background: Rectangle {
        color: Theme.background
    }

    SearchBar {
        id: bar

        objectName: "searchBar"
        x: 8
        y: 8
        width: root.width - 16
        showBack: true
        screenHeight: root.height
    }

    Timer {
        interval: 100
        running: true
        onTriggered: {
            root.opened = true;
            bar.open();
            if (root.initialQuery.trim().length > 0)
                bar.controller.query = root.initialQuery;
        }
    }
}
