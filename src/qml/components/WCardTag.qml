import QtQuick
import Vintrel
import Vintrel.Shell

// A tag as a rounded chip. A tap opens the cards of the tag, or, when the chip
// is deletable and has a delete handler, calls it with the tag.
Item {
    id: root

    property string tag
    property bool deletable: false
    // function (tag), or null
    property var deleteHandler: null

    implicitWidth: chip.width
    implicitHeight: chip.height

    Rectangle {
        id: chip

        width: row.implicitWidth + 10 + (root.deletable ? 4 : 10)
        height: row.implicitHeight + 4.5
        radius: 6
        color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.2)

        Row {
            id: row

            x: 10
            y: 2.25
            spacing: 4

            Text {
                id: label

                text: root.tag
                font: S.caption
                color: Theme.accent
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.ceil(S.caption.pixelSize * 1.3)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                maximumLineCount: 1
                elide: Text.ElideRight
            }

            MaterialIcon {
                visible: root.deletable
                anchors.verticalCenter: label.verticalCenter
                name: "clear"
                size: 12
                color: Theme.accent
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            const deleteTag = root.deleteHandler;
            if (root.deletable && deleteTag)
                deleteTag(root.tag);
            else
                Router.toCardsOfTagScreen(root.tag);
        }
    }
}
