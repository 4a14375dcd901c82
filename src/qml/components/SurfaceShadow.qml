import QtQuick

// The shadow of a raised, rounded surface as two translucent rounded outlines
// around it, plain geometry that leaves the surface's inside alone: it needs
// no offscreen layer or blur pass, so hundreds of them draw cheaply, and
// every renderer draws it. Fills its parent, the surface, and lies below it.
Item {
    id: root

    // How high the surface stands.
    property int elevation: 1
    // The corner radius of the surface.
    property real radius: 0

    anchors.fill: parent
    z: -1

    // The soft edge all around, a little lower than the surface.
    Rectangle {
        readonly property real spread: 0.5 + 0.5 * root.elevation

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
        y: 0.5 + 0.5 * root.elevation
        width: root.width
        height: root.height
        radius: root.radius
        color: "transparent"
        border.width: 1 + 0.5 * root.elevation
        border.color: Qt.rgba(0, 0, 0, 0.12)
    }
}
