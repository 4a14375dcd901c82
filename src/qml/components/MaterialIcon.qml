import QtQuick
import Vintrel

// One glyph of the Material Icons font, by its name, with space around it.
Item {
    id: root

    property string name
    property real size: 24
    property color color: Theme.text
    property real glyphRotation: 0
    property real leftMargin: 0
    property real topMargin: 0
    property real rightMargin: 0
    property real bottomMargin: 0

    implicitWidth: size + leftMargin + rightMargin
    implicitHeight: size + topMargin + bottomMargin

    // Centred in whatever room the item is given beyond its margins.
    Text {
        x: root.leftMargin + (root.width - root.implicitWidth) / 2
        y: root.topMargin + (root.height - root.implicitHeight) / 2
        width: root.size
        height: root.size
        text: root.name
        color: root.color
        rotation: root.glyphRotation
        font.family: Theme.iconFont
        font.pixelSize: root.size
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true
    }
}
