import QtQuick
import Vintrel

// The thin line between groups of settings rows.
Item {
    implicitHeight: 9

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 1
        color: Theme.divider
    }
}
