import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vintrel
import Vintrel.Shell
import Vintrel.Home

// The home layout: four tabs that stay alive while another one shows, the
// bottom bar and the add button in its notch.
Page {
    id: root

    property HomeController homeController
    property int currentIndex: 0
    readonly property alias homePage: homePage

    onCurrentIndexChanged: {
        const tab = tabs.children[currentIndex] as Loader;
        if (tab)
            tab.active = true;
    }

    // Closes the settings panel first, then shows the tab.
    function selectTab(index) {
        homePage.closeDrawer();
        currentIndex = index;
    }

    // A new card; the list jumps to its top when one was saved.
    function addCard() {
        homePage.jumpToTopOnSave(Router.toEditCardScreen());
    }

    // Keys of the home layout: a new card, and the settings panel (on the
    // first tab, whose page it belongs to).
    Shortcut {
        sequence: "Ctrl+N"
        enabled: Router.depth === 1
        onActivated: root.addCard()
    }

    Shortcut {
        sequence: "Ctrl+,"
        enabled: Router.depth === 1
        onActivated: {
            root.currentIndex = 0;
            homePage.drawer.open();
        }
    }

    StackLayout {
        id: tabs

        objectName: "homeTabs"
        anchors.fill: parent
        currentIndex: root.currentIndex

        MyHomePage {
            id: homePage

            homeController: root.homeController
            bottomInset: bar.height
            addButtonOverhang: bar.buttonRadius
        }

        // The other tabs are made when first shown, then kept. A loader makes
        // its tab in this file's context; Qt 6.4's qmllint cannot see that.
        Loader {
            active: false
            sourceComponent: CardWaterfallScreen {
                coveredBottom: bar.height // qmllint disable unqualified
            }
        }

        Loader {
            active: false
            sourceComponent: TagsScreen {
                coveredBottom: bar.height // qmllint disable unqualified
            }
        }

        Loader {
            active: false
            sourceComponent: ProjectsScreen {
                coveredBottom: bar.height // qmllint disable unqualified
            }
        }
    }

    NotchedBottomBar {
        id: bar

        objectName: "bottomBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        currentIndex: root.currentIndex
        onTabClicked: index => root.selectTab(index)
    }

    RoundButton {
        id: addButton

        objectName: "addButton"
        width: 2 * bar.buttonRadius
        height: 2 * bar.buttonRadius
        padding: 0
        x: (root.width - width) / 2
        y: bar.y - height / 2
        Material.background: Theme.accent
        Material.elevation: 6
        contentItem: MaterialIcon {
            name: "add"
            color: "white"
        }
        ToolTip.visible: hovered
        ToolTip.text: qsTranslate("Messages", "Add")
        onClicked: root.addCard()

        PlainShadow {
            surface: addButton.background
            elevation: 3
            radius: addButton.radius
        }
    }
}
