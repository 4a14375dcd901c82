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
    // How far the bar's add button reaches above the bar.
    property real addButtonOverhang: 0
    readonly property alias drawer: drawer
    readonly property alias cardList: cardList
    readonly property alias searchBar: searchBar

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
        model: root.homeController?.cards ?? null

        // The newest cards show first; the rest joins below them. A view
        // not yet laid out when the rest arrives keeps the last of the first
        // cards in place instead of the first, so unless the list was moved
        // meanwhile, it goes back to its top.
        property bool movedByUser: false
        onMovementStarted: movedByUser = true

        Connections {
            target: root.homeController
            function onCompleted() {
                if (!cardList.movedByUser)
                    cardList.positionViewAtBeginning();
            }
        }

        // Room under the search bar and above the bottom bar. The list makes
        // these items in this file's context; Qt 6.4's qmllint cannot see that.
        header: Item {
            width: cardList.width // qmllint disable unqualified
            height: root.topInset + 58 // qmllint disable unqualified
        }

        footer: Item {
            width: cardList.width // qmllint disable unqualified
            height: root.bottomInset + 40 // qmllint disable unqualified
        }

        delegate: Item {
            id: row

            required property var keloCard
            required property int index

            width: ListView.view.width
            height: tile.implicitHeight + 4

            WCard {
                id: tile

                objectName: "cardTile"
                // A tile reached with Tab scrolls into view.
                onActiveFocusChanged: if (activeFocus)
                                          row.ListView.view.positionViewAtIndex(row.index, ListView.Contain)
                y: 2
                width: row.width
                keloCard: row.keloCard
                contentLines: CardLineSettings.contentLines
                pressedView: () => Router.toCardViewScreen(row.keloCard.clone())
                pressedChildren: () => Router.toCardChildrenScreen(row.keloCard.clone())
                pressedEdit: () => root.jumpToTopOnSave(
                                 Router.toEditCardScreen({ keloCard: row.keloCard.clone() }))
                pressedLink: () => root.jumpToTopOnSave(
                                 Router.toEditCardScreen({ from: [row.keloCard.clone()] }))
            }
        }

        ScrollIndicator.vertical: ScrollIndicator {}
    }

    // An empty database: a word on how to begin instead of an empty page.
    Label {
        objectName: "emptyHomeHint"
        visible: cardList.count === 0
        anchors.centerIn: parent
        anchors.verticalCenterOffset: (root.topInset - root.bottomInset) / 2
        width: Math.min(parent.width - 48, 360)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Theme.subtleText
        font.pixelSize: 16
        text: qsTranslate("Messages", "No cards yet — press + to write the first one")
    }

    SearchBar {
        id: searchBar

        objectName: "searchBar"
        x: 8
        y: root.topInset + 8
        width: root.width - 16
        screenHeight: root.height
        onMenuClicked: drawer.open()
    }

    Shortcut {
        sequence: "Ctrl+F"
        enabled: root.visible && Router.depth === 1
        onActivated: searchBar.open()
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
        // Beside the bar's add button the drawer ends on the bar; reaching
        // the button (the phone form), it ends above the button instead of
        // covering half of it. The bar's tabs stay usable either way.
        readonly property bool reachesAddButton: width > root.width / 2 - root.addButtonOverhang
        width: Math.min(root.width * 0.85, 400)
        height: root.height - root.bottomInset - (reachesAddButton ? root.addButtonOverhang : 0)
        modal: false
        dim: false
        closePolicy: Popup.CloseOnEscape
        interactive: root.visible && Router.depth === 1
        // The panel is made when the drawer first moves, then kept: the
        // first frame of the application does not wait for it.
        property bool panelWanted: false
        onPositionChanged: if (position > 0) panelWanted = true

        PlainShadow {
            surface: drawer.background
            elevation: 4
        }

        Loader {
            id: panel

            anchors.fill: parent
            active: drawer.panelWanted
            sourceComponent: SettingsPanel {}

            Connections {
                target: panel.item as SettingsPanel
                function onPageOpened() {
                    drawer.close();
                }
                function onCloseRequested() {
                    drawer.close();
                }
            }
        }
    }
}
