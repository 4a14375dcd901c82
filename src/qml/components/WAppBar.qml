import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vintrel
import Vintrel.Shell

// The top bar of a screen: a back button while there is a page to go back
// to, the title, and the actions (items) at the end.
ToolBar {
    id: root

    property string title
    property alias actions: actionRow.children
    property real titleSpacing: 16
    property bool showBack: Router.depth > 1

    implicitHeight: Theme.appBarHeight

    PlainShadow {
        surface: root.background
        elevation: 2
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ToolButton {
            objectName: "appBarBack"
            visible: root.showBack
            Layout.fillHeight: true
            contentItem: MaterialIcon {
                name: "arrow_back"
            }
            onClicked: Router.back()
        }

        Label {
            Layout.fillWidth: true
            Layout.leftMargin: root.showBack ? 0 : root.titleSpacing
            text: root.title
            font: S.headline6
            color: Theme.text
            elide: Label.ElideRight
            verticalAlignment: Qt.AlignVCenter
        }

        Row {
            id: actionRow

            Layout.alignment: Qt.AlignVCenter
        }
    }
}
