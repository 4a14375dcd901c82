import QtQuick
import QtQuick.Controls
import Vintrel
import Vintrel.Shell

// The side panel of the home page with the settings.
Page {
    id: root

    // A row opened a page over the home layout.
    signal pageOpened()

    header: WAppBar {
        title: qsTranslate("Messages", "Settings")
        showBack: false
    }

    background: Rectangle {
        color: Theme.background
    }

    Column {
        width: parent.width

        CloudSyncRow {
            width: parent.width
            onPageOpened: root.pageOpened()
        }

        ExportBackupRow {
            width: parent.width
        }

        ImportBackupRow {
            width: parent.width
        }

        ExportMarkdownRow {
            width: parent.width
        }

        ImportMarkdownRow {
            width: parent.width
        }

        ItemDelegate {
            objectName: "trashRow"
            width: parent.width
            text: qsTranslate("Messages", "Trash")
            font: S.subtitle1
            leftPadding: 16
            rightPadding: 16
            topPadding: 12
            bottomPadding: 12
            contentItem: Row {
                spacing: 24

                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "delete_outline"
                    color: Theme.subtleText
                }

                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTranslate("Messages", "Trash")
                    font: S.subtitle1
                    color: Theme.text
                }
            }
            onClicked: {
                Router.toTrashScreen();
                root.pageOpened();
            }
        }
    }
}
