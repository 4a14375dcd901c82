import QtQuick
import QtQuick.Controls
import Vintrel
import Vintrel.Shell
import Vintrel.Home

// The first tab: the list of all cards under the floating search bar, with
// the settings panel as a side drawer.
Item {
    id: root

    property HomeController homeController
    // Space the platform keeps at the top of the window (status bar).
    property real topInset: 0
    // Height of what covers the bottom of the page (the home layout's bar).
    property real bottomInset: 0
    readonly property alias drawer: drawer
    readonly property alias cardList: cardList

    function closeDrawer() {
        drawer.close();
    }

    // Jumps the list to its top once the editor hands back true.
    function jumpToTopOnSave(result) {
        if (result)
            result.then(saved => {
                if (saved === true)
                    cardList.positionViewAtBeginning();
            });
    }

    ListView {
        id: cardList

        objectName: "homeCardList"
        anchors.fill: parent
        model: GlobalState.keloCards
        readonly property int contentLines: CardLineSettings.contentLines()

        header: Item {
            width: cardList.width
            height: root.topInset + 58
        }

        footer: Item {
            width: cardList.width
            height: root.bottomInset + 40
        }

        delegate: Item {
            id: row

            required property var keloCard

            width: cardList.width
            height: tile.implicitHeight + 4

            WCard {
                id: tile

                objectName: "cardTile"
                y: 2
                width: row.width
                keloCard: row.keloCard
                contentLines: cardList.contentLines
                pressedView: () => Router.toCardViewScreen(row.keloCard.clone())
                pressedChildren: () => Router.toCardChildrenScreen(row.keloCard.clone())
                pressedEdit: () => root.jumpToTopOnSave(
                                 Router.toEditCardScreen({ keloCard: row.keloCard.clone() }))
                pressedLink: () => root.jumpToTopOnSave(
                                 Router.toEditCardScreen({ from: [row.keloCard.clone()] }))
            }
        }

        ScrollIndicator.vertical: ScrollIndicator {}

        Connections {
            target: root.homeController
            function onJumpToTopRequested() {
                cardList.positionViewAtBeginning();
            }
        }
    }

    // Made anew after every theme change, in the new colours.
    Loader {
        id: searchBar

        objectName: "searchBarLoader"
        x: 8
        y: root.topInset + 8
        width: root.width - 16
        sourceComponent: searchBarComponent

        Connections {
            target: GlobalState
            function onThemeModeChanged() {
                searchBar.active = false;
                searchBar.active = true;
            }
        }
    }

    Component {
        id: searchBarComponent

        HomeSearchBar {
            onMenuClicked: drawer.open()
        }
    }

    // The drawer belongs to this page only: its shade covers the page but not
    // the home layout's bar, whose tabs stay usable (and close the drawer).
    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: root.bottomInset
        visible: drawer.position > 0
        color: "black"
        opacity: 0.5 * drawer.position

        MouseArea {
            anchors.fill: parent
            onClicked: drawer.close()
        }
    }

    Drawer {
        id: drawer

        objectName: "settingsDrawer"
        edge: Qt.LeftEdge
        width: Math.min(root.width * 0.85, 400)
        height: root.height - root.bottomInset
        modal: false
        dim: false
        closePolicy: Popup.CloseOnEscape
        interactive: root.visible && Router.depth === 1

        SettingsPanel {
            anchors.fill: parent
        }
    }
}
