import QtQuick
import QtQuick.Controls
import Vintrel

// An entry of the card view's menu: an icon and a text, 48 high.
MenuItem {
    id: root

    property string iconName

    height: visible ? 48 : 0
    implicitHeight: 48

    contentItem: Row {
        spacing: 12
        leftPadding: 4

        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.iconName
            size: 20
            color: Theme.text
        }

        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: S.bodyText2
            color: Theme.text
        }
    }
}
