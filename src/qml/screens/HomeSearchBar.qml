import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vintrel
import Vintrel.Shell

// The floating bar at the top of the card list: the menu button opening the
// settings panel and the entry to the search.
Pane {
    id: root

    signal menuClicked()

    padding: 0
    implicitHeight: 48

    background: CardSurface {
        radius: 8
        elevation: 2
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ToolButton {
            objectName: "searchBarMenu"
            Layout.fillHeight: true
            contentItem: MaterialIcon {
                name: "menu"
            }
            onClicked: root.menuClicked()
        }

        Label {
            Layout.fillWidth: true
            text: qsTranslate("Messages", "Search Vintrel")
            font: S.subtitle1
            color: Theme.subtleText
            elide: Label.ElideRight

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.IBeamCursor
                onClicked: Router.toSearchScreen()
            }
        }
    }
}
