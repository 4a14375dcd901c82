import QtQuick
import Vintrel

// The raised, rounded surface of a card.
Rectangle {
    id: root

    // How high the surface stands: 0 draws no shadow.
    property int elevation: 1

    radius: Theme.cardRadius
    color: Theme.cardColor

    SurfaceShadow {
        visible: root.elevation > 0
        elevation: root.elevation
        radius: root.radius
    }
}
