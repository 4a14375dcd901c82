import QtQuick
import QtQuick.Controls
import Vintrel

// The side panel of the home page with the settings.
Page {
    header: WAppBar {
        title: qsTranslate("Messages", "Settings")
        showBack: false
    }

    background: Rectangle {
        color: Theme.background
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right

        ImportMarkdownRow {
            width: parent.width
        }
    }
}
