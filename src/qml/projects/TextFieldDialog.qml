import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vintrel

// A dialog with one text field, focused at once, and "Cancel" and "Ok".
Dialog {
    id: root

    property alias text: field.text

    signal confirmed(string text)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 400)
    modal: true
    Overlay.modal: Scrim {}
    closePolicy: Popup.CloseOnEscape
    onOpened: field.forceActiveFocus()

    TextField {
        id: field

        objectName: "dialogField"
        width: parent.width
        font: S.subtitle1
        onAccepted: root.confirmed(text)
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
            onClicked: root.confirmed(field.text)
        }
    }

    PlainShadow {
        surface: root.background
        elevation: 6
        radius: 2
    }
}
