pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material.impl
import Vintrel

// The raised, rounded surface of a card.
Rectangle {
    id: root

    property int elevation: 1

    radius: Theme.cardRadius
    color: Theme.cardColor
    layer.enabled: elevation > 0
    layer.effect: ElevationEffect {
        elevation: root.elevation
    }
}
