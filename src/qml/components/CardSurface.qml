import QtQuick
import Vintrel

// The raised, rounded surface of a card. Its shadow is two translucent
// rounded outlines around it, plain geometry that leaves the surface's inside
// alone: a list of hundreds of surfaces draws them with no offscreen layer or
// blur pass each.
Rectangle {
    id: root

    // How high the surface stands: 0 draws no shadow.
    property int elevation: 1

    radius: Theme.cardRadius
    color: Theme.cardColor

    // The soft edge all around, a little lower than the surface.
    Rectangle {
        readonly property real spread: 0.5 + 0.5 * root.elevation

        visible: root.elevation > 0
        z: -1
        x: -spread
        y: -spread + 0.5 * root.elevation
        width: root.width + 2 * spread
        height: root.height + 2 * spread
        radius: root.radius + spread
        color: "transparent"
        border.width: spread + 1
        border.color: Qt.rgba(0, 0, 0, 0.07)
    }

    // The darker shadow just under the lower edge.
    Rectangle {
        visible: root.elevation > 0
        z: -1
        y: 0.5 + 0.5 * root.elevation
        width: root.width
        height: root.height
        radius: root.radius
        color: "transparent"
        border.width: 1 + 0.5 * root.elevation
        border.color: Qt.rgba(0, 0, 0, 0.12)
    }
}
