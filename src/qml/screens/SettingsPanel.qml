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

        ImportMarkdownRow {
            width: parent.width
        }

        ItemDelegate {
            objectName: "trashRow"
            width: parent.width
            text: qsTranslate("Messages", "Trash")
            font: S.bodyText2
            leftPadding: 16
            contentItem: Row {
                spacing: 16

                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "delete_outline"
                    color: Theme.subtleText
                }

                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTranslate("Messages", "Trash")
                    font: S.bodyText2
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
