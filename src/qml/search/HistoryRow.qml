import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vintrel

// One entry of the search history with its delete button.
ItemDelegate {
    id: root

    required property string modelData
    required property int index

    signal chosen(string entry)
    signal deleted(string entry)

    objectName: "historyRow"
    // Choosing or deleting an entry leaves the keys with the search field.
    focusPolicy: Qt.NoFocus
    height: 40
    padding: 0
    leftPadding: 16
    onClicked: chosen(modelData)

    contentItem: RowLayout {
        spacing: 8

        Label {
            Layout.fillWidth: true
            text: root.modelData
            font: S.bodyText2
            color: Theme.text
            elide: Label.ElideRight
        }

        ToolButton {
            objectName: "historyDelete"
            focusPolicy: Qt.NoFocus
            Layout.preferredWidth: 40
            Layout.fillHeight: true
            contentItem: MaterialIcon {
                name: "delete"
                size: 16
                color: Theme.disabled
            }
            onClicked: root.deleted(root.modelData)
        }
    }

    Rectangle {
        visible: root.index > 0
        width: parent.width
        height: 1
        color: Theme.divider
    }
}
