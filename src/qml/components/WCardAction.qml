import QtQuick
import QtQuick.Templates as T
import Vintrel

// A compact action button of a card tile: a glyph (or an icon item set as
// contentItem) at 40 % opacity.
T.AbstractButton {
    id: root

    property string iconName

    opacity: 0.4
    leftPadding: 8
    topPadding: 8
    bottomPadding: 8
    rightPadding: 12
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    hoverEnabled: true

    contentItem: MaterialIcon {
        name: root.iconName
        size: 22
    }

    background: Rectangle {
        radius: height / 2
        color: Theme.text
        opacity: root.pressed ? 0.24 : root.hovered ? 0.12 : 0
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
