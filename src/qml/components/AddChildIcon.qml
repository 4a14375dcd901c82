pragma ComponentBehavior: Bound
import QtQuick
import Vintrel

// Adding a child card: the share glyph with a bold "+" beyond its top right
// corner and two dots on its right side.
Item {
    id: root

    property real size: 24
    property color color: Theme.text
    property real plusSize: 12
    property real plusTop: 4
    property real plusBeyondRight: 5
    property real dotInsetVertical: 2
    property real dotInsetRight: 3
    property real rightSpace: 0

    implicitWidth: size + rightSpace
    implicitHeight: size

    MaterialIcon {
        name: "share"
        size: root.size
        color: root.color
    }

    Text {
        text: "+"
        color: root.color
        font.family: Theme.fontFamily
        font.pixelSize: root.plusSize
        font.bold: true
        y: root.plusTop
        x: root.size + root.plusBeyondRight - width
        Accessible.ignored: true
    }

    Repeater {
        model: 2

        MaterialIcon {
            required property int index

            name: "circle"
            size: 4
            color: root.color
            x: root.size - root.dotInsetRight - size
            y: index === 0 ? root.dotInsetVertical : root.size - root.dotInsetVertical - size
        }
    }
}
