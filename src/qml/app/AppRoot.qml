import QtQuick
import QtQuick.Controls
import Vintrel

// The content of the window that a restart makes anew: the root state (with
// the home controller) and the page stack, whose first page is the home
// layout. The stack follows the router.
Item {
    id: root

    objectName: "appRoot"

    MyAppState {
        id: appState
    }

    StackView {
        id: pages

        objectName: "pageStack"
        anchors.fill: parent
        focus: true

        initialItem: HomeLayout {
            objectName: "homeLayout"
            homeController: appState.homeController
        }

        Connections {
            target: Router
            function onPushed(screen, properties) {
                Router.adoptPage(pages.push(screen, properties));
            }
            function onReplaced(screen, properties) {
                Router.adoptPage(pages.replace(screen, properties));
            }
            function onPopped() {
                pages.pop();
            }
            function onCleared() {
                pages.pop(null);
            }
        }
    }

    Shortcut {
        sequences: [StandardKey.Back]
        enabled: Router.depth > 1
        onActivated: Router.back()
    }
}
