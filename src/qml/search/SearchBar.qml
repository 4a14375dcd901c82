import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vintrel
import Vintrel.Shell
import Vintrel.Search

// The floating search field with the panel that drops down under it: the
// history while the field is empty, the hits of the latest search while it
// holds text. Tapping outside the panel leaves it open; closing the bar
// clears the query.
Pane {
    id: root

    // The screen's controller; without one the bar uses its own.
    property SearchBarController controller: ownController
    // The search screen shows a back button, the home page a menu button.
    property bool showBack: false
    property bool opened: false
    // The height of the screen the panel may take a share of.
    property real screenHeight: 800
    readonly property alias field: field

    signal menuClicked()

    function open() {
        opened = true;
        field.forceActiveFocus();
    }

    function close() {
        opened = false;
        controller.query = "";
        field.focus = false;
    }

    padding: 0
    implicitHeight: 48

    background: CardSurface {
        radius: 8
        elevation: 2
    }

    SearchBarController {
        id: ownController
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ToolButton {
            objectName: root.showBack ? "appBarBack" : "searchBarMenu"
            Layout.fillHeight: true
            contentItem: MaterialIcon {
                name: root.showBack ? "arrow_back" : "menu"
            }
            onClicked: root.showBack ? Router.back() : root.menuClicked()
        }

        TextField {
            id: field

            objectName: "searchField"
            Layout.fillWidth: true
            Layout.fillHeight: true
            placeholderText: qsTranslate("Messages", "Search Vintrel")
            font: S.subtitle1
            color: Theme.text
            placeholderTextColor: Theme.subtleText
            background: null
            inputMethodHints: Qt.ImhNone
            text: root.controller.query
            onTextChanged: root.controller.query = text
            onActiveFocusChanged: {
                if (activeFocus)
                    root.opened = true;
            }
            onAccepted: root.controller.activateCurrent()
            Keys.onUpPressed: root.controller.moveCurrent(-1)
            Keys.onDownPressed: root.controller.moveCurrent(1)
            Keys.onEscapePressed: root.close()
        }

        ToolButton {
            objectName: "searchBarAction"
            visible: root.opened
            Layout.fillHeight: true
            // The keys stay with the field: clearing is for typing anew.
            focusPolicy: Qt.NoFocus
            contentItem: MaterialIcon {
                name: root.controller.query.length > 0 ? "clear" : "search"
            }
            onClicked: {
                root.controller.query = "";
                field.forceActiveFocus();
            }
        }
    }

    SearchPanel {
        objectName: "searchPanel"
        x: 0
        y: root.height + 8
        width: root.width
        visible: root.opened
        controller: root.controller
        screenHeight: root.screenHeight
    }
}
