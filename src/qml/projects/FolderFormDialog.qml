import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vintrel

// A folder's name (required) and description. "Ok" checks the name: a blank
// one shows the message under the field and keeps the dialog open.
Dialog {
    id: root

    property alias name: nameField.text
    property alias description: descriptionField.text
    property bool nameMissing: false

    signal confirmed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 400)
    modal: true
    Overlay.modal: Scrim {}
    closePolicy: Popup.CloseOnEscape
    onOpened: {
        nameMissing = false;
        nameField.forceActiveFocus();
    }

    Column {
        width: parent.width
        spacing: 4

        TextField {
            id: nameField

            objectName: "folderNameField"
            width: parent.width
            placeholderText: qsTranslate("Messages", "Name")
            font: S.subtitle1
            onTextChanged: root.nameMissing = false
        }
        Label {
            objectName: "folderNameError"
            visible: root.nameMissing
            text: qsTranslate("Messages", "This field cant be empty")
            font: S.caption
            color: Theme.error
        }
        TextField {
            id: descriptionField

            objectName: "folderDescriptionField"
            width: parent.width
            placeholderText: qsTranslate("Messages", "Description")
            font: S.subtitle1
        }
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
            onClicked: {
                if (nameField.text.trim().length === 0) {
                    root.nameMissing = true;
                    return;
                }
                root.confirmed();
                root.close();
            }
        }
    }

    PlainShadow {
        surface: root.background
        elevation: 6
        radius: 2
    }
}
