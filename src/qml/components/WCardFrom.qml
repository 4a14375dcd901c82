import QtQuick
import Vintrel

// A linked card shown by its title, underlined in the accent colour; with
// deletable, a small clear glyph after it. The whole chip, margins included,
// is one tap target.
Item {
    id: root

    property string title
    property font font: S.caption
    property bool deletable: false
    property real leftMargin: 0
    property real topMargin: 0
    property real rightMargin: 0
    property real bottomMargin: 0
    // The title is cut with an ellipsis beyond this width.
    property real maximumTitleWidth: Infinity

    signal activated(string title)

    implicitWidth: row.implicitWidth + leftMargin + rightMargin
    implicitHeight: row.implicitHeight + topMargin + bottomMargin

    Row {
        id: row

        x: root.leftMargin
        y: root.topMargin
        spacing: 8

        Text {
            id: label

            width: Math.min(implicitWidth, root.maximumTitleWidth)
            text: root.title
            font: root.font
            color: Theme.text
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.ceil(root.font.pixelSize * 1.2)
            maximumLineCount: 1
            elide: Text.ElideRight

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.accent
            }
        }

        MaterialIcon {
            visible: root.deletable
            anchors.verticalCenter: label.verticalCenter
            name: "clear"
            size: 12
            color: Theme.accent
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activated(root.title)
    }
}
