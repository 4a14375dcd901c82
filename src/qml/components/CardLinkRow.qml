import QtQuick
import Vintrel
import Vintrel.Shell

// A tile's row of linked cards: the parent or child icon, optionally their
// number, then one chip per title; scrolls sideways when it is too wide.
Flickable {
    id: root

    property bool showsParents: true
    property var titles: []
    property int count: 0
    property bool showCount: false

    implicitHeight: row.implicitHeight
    contentWidth: row.implicitWidth
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    interactive: contentWidth > width
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Row {
        id: row

        FromIcon {
            visible: root.showsParents
            rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
        }

        ToIcon {
            visible: !root.showsParents
            rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
        }

        Text {
            visible: root.showCount
            anchors.verticalCenter: parent.verticalCenter
            rightPadding: 8
            text: root.count
            font: S.caption
            color: Theme.text
            opacity: 0.6
        }

        Repeater {
            model: root.titles

            WCardFrom {
                required property string modelData

                objectName: "linkChip"
                anchors.verticalCenter: parent.verticalCenter
                title: modelData
                font: S.caption
                rightMargin: 8
                onActivated: title => Router.toCardViewScreenByTitle(title)
            }
        }
    }
}
