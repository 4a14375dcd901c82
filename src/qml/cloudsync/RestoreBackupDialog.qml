pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vintrel
import Vintrel.CloudSync

// The copies on the server, newest first: the name and the server's time,
// in amber when the copy is newer than this device's last upload. Tapping a
// copy chooses it; closing the dialog does nothing.
Dialog {
    id: root

    property BackupFileListModel files

    // The row of the chosen copy.
    signal chosen(int row)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 480)
    height: Math.min(parent.height - 96, list.contentHeight + implicitHeaderHeight + topPadding + bottomPadding + 8)
    modal: true
    Overlay.modal: Scrim {}
    title: qsTranslate("Messages", "Restore backup")

    readonly property color amber: "#FFB300"

    ListView {
        anchors.fill: parent
        id: list

        objectName: "restoreBackupList"
        clip: true
        model: root.files
        delegate: ItemDelegate {
            id: entry

            required property int index
            required property string name
            required property string timeText
            required property bool newer

            width: ListView.view.width
            onClicked: {
                root.close();
                root.chosen(index);
            }

            contentItem: ColumnLayout {
                spacing: 4

                Label {
                    text: entry.name
                    font: S.subtitle1
                    color: entry.newer ? root.amber : Theme.text
                }

                Label {
                    text: entry.timeText
                    font: S.caption
                    color: entry.newer ? root.amber : Theme.subtleText
                }

                Rectangle {
                    Layout.fillWidth: true
                    height: 1
                    color: Theme.divider
                }
            }
        }
    }

    PlainShadow {
        surface: root.background
        elevation: 6
        radius: 2
    }
}
