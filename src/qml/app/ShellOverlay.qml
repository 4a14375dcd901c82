import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vintrel
import Vintrel.Shell

// What the shell services show over every page: the message bar at the
// bottom and the confirmation dialog.
Item {
    id: root

    Rectangle {
        id: messageBar

        objectName: "messageBar"
        property color background: "transparent"

        visible: false
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: message.implicitHeight + 28
        color: background.a > 0 ? background : (Theme.dark ? "#F5F5F5" : "#323232")

        Label {
            id: message

            objectName: "messageText"
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            width: parent.width - 32
            wrapMode: Label.Wrap
            font: S.bodyText2
            color: messageBar.background.a > 0 || !Theme.dark ? "white" : Qt.rgba(0, 0, 0, 0.87)
        }

        Timer {
            id: messageTimer

            onTriggered: messageBar.visible = false
        }
    }

    Dialog {
        id: dialog

        objectName: "simpleDialog"
        property int dialogId: 0
        property string content

        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 400)
        modal: true
        Overlay.modal: Scrim {}
        closePolicy: Popup.CloseOnEscape
        onRejected: Shell.dismissDialog(dialogId)

        PlainShadow {
            surface: dialog.background
            elevation: 6
            radius: 2
        }

        Label {
            width: parent.width
            visible: dialog.content !== ""
            text: dialog.content
            wrapMode: Label.Wrap
            font: S.bodyText2
        }

        footer: DialogButtonBox {
            DialogButton {
                objectName: "dialogCancel"
                text: qsTranslate("Messages", "Cancel")
                Material.foreground: Theme.disabled
                DialogButtonBox.buttonRole: Dialog.RejectRole
            }
            DialogButton {
                objectName: "dialogOk"
                text: qsTranslate("Messages", "Ok")
                Material.foreground: Theme.accent
                onClicked: Shell.acceptDialog(dialog.dialogId)
            }
        }
    }

    Connections {
        target: Shell
        function onInfoRequested(text, durationMs, background) {
            message.text = text;
            messageBar.background = background;
            messageBar.visible = true;
            messageTimer.interval = durationMs;
            messageTimer.restart();
        }
        function onDialogRequested(dialogId, title, content) {
            dialog.dialogId = dialogId;
            dialog.title = title;
            dialog.content = content;
            dialog.open();
        }
        function onDialogCloseRequested() {
            dialog.close();
        }
    }
}
