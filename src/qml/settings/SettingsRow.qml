import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vintrel

// One dense row of the settings panel: an icon, the title with an optional
// status right after it and an optional line below it, and an optional
// control (a drop-down) at the end.
ItemDelegate {
    id: root

    property string iconName
    property string title
    // Shown right after the title, in statusColor.
    property string status
    property color statusColor: Theme.subtleText
    // A second line below the title.
    property string subtitle
    // The control at the end of the row.
    default property alias trailing: trailingSlot.data

    text: title
    leftPadding: 16
    rightPadding: 8
    topPadding: 6
    bottomPadding: 6

    // The slot of the trailing control needs an id, which makes the content
    // item built at once instead of deferred: nothing of the style's is lost.
    contentItem: RowLayout { // qmllint disable deferred-property-id
        spacing: 8

        MaterialIcon {
            visible: root.iconName !== ""
            Layout.rightMargin: 16
            name: root.iconName
            color: Theme.subtleText
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            RowLayout {
                Layout.fillWidth: true
                spacing: 0

                Text {
                    objectName: "settingsRowTitle"
                    Layout.fillWidth: root.status === ""
                    text: root.title
                    font: S.subtitle1
                    color: Theme.text
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }

                Text {
                    objectName: "settingsRowStatus"
                    visible: root.status !== ""
                    Layout.fillWidth: true
                    text: root.status
                    font: S.subtitle1
                    color: root.statusColor
                    elide: Text.ElideRight
                }
            }

            Text {
                visible: root.subtitle !== ""
                Layout.fillWidth: true
                text: root.subtitle
                font: S.caption
                color: Theme.subtleText
                wrapMode: Text.Wrap
            }
        }

        Item {
            id: trailingSlot

            visible: children.length > 0
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
}
