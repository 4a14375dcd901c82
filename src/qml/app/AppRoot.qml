import QtQuick
import QtQuick.Controls
import Vintrel
import Vintrel.Shell
import Vintrel.Home

// The content of the window that a restart makes anew: the root state (with
// the home controller) and the page stack, whose first page is the home
// layout. The stack follows the router.
Item {
    id: root

    objectName: "appRoot"
    // The title the page on top gives the window; empty for the app's name.
    readonly property string windowTitle: (pages.currentItem as RoutePage)?.windowTitle ?? ""

    MyAppState {
        id: appState
    }

    StackView {
        id: pages

        objectName: "pageStack"
        anchors.fill: parent
        focus: true

        // A page opened from a tile grows out of it; others slide in.
        pushEnter: Transition {
            ScriptAction {
                script: {
                    if (Hero.pending)
                        flight.fly(Hero.origin, Qt.rect(
                                       Theme.cardMarginLeft, Theme.appBarHeight + Theme.cardMarginTop,
                                       pages.width - Theme.cardMarginLeft - Theme.cardMarginRight,
                                       pages.height - Theme.appBarHeight - Theme.cardMarginTop));
                }
            }
            NumberAnimation {
                property: "x"
                from: Hero.pending ? 0 : 0.5 * pages.width
                to: 0
                duration: 200
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: Hero.pending ? flight.duration : 200
                easing.type: Hero.pending ? Easing.InCubic : Easing.OutCubic
            }
        }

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

    HeroFlight {
        id: flight

        onLanded: Hero.land()
    }

    // Back, and Esc on a desktop: a page first closes what it has open over
    // itself (menus and dialogs close themselves), then it is left.
    Shortcut {
        // The linter of Qt 6.4 does not find StandardKey, an enumeration of a value type.
        sequences: [StandardKey.Back, "Esc"] // qmllint disable unqualified
        enabled: Router.depth > 1
        onActivated: {
            const page = pages.currentItem as RoutePage;
            if (page && page.hasOpenPart)
                page.closeOpenPart();
            else
                Router.back();
        }
    }
}
