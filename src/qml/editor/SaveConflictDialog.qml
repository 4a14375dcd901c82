import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vintrel
import Vintrel.Editor

// Shown while a save found the card changed by another program or window:
// overwrite that change, keep both cards, or go back to editing. The two
// saving choices report whether the card was saved.
Dialog {
    id: root

    required property EditedCardController editor

    // The card was saved by one of the choices.
    signal saved()

    objectName: "saveConflictDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 440)
    modal: true
    Overlay.modal: Scrim {}
    closePolicy: Popup.CloseOnEscape
    title: qsTranslate("Messages", "Changed elsewhere")
    onRejected: root.editor.backToEditing()

    function choose(saved) {
        if (saved)
            root.saved();
    }

    // As the content item the text is given the dialog's inner width; a
    // child sized from the dialog would feed back into its height.
    contentItem: Label {
        text: qsTranslate("Messages", "This card was changed by another program or window after you opened it.")
        wrapMode: Label.Wrap
        font: S.bodyText2
    }

    Connections {
        target: root.editor
        function onSaveConflictChanged() {
            if (root.editor.saveConflict)
                root.open();
            else
                root.close();
        }
    }

    footer: DialogButtonBox {
        DialogButton {
            objectName: "conflictBack"
            text: qsTranslate("Messages", "Back to editing")
            Material.foreground: Theme.disabled
            onClicked: root.editor.backToEditing()
        }
        DialogButton {
            objectName: "conflictKeepBoth"
            text: qsTranslate("Messages", "Keep both")
            Material.foreground: Theme.accent
            onClicked: root.choose(root.editor.keepBothCards())
        }
        DialogButton {
            objectName: "conflictOverwrite"
            text: qsTranslate("Messages", "Overwrite")
            Material.foreground: Theme.accent
            onClicked: root.choose(root.editor.overwriteStoredCard())
        }
    }

    PlainShadow {
        surface: root.background
        elevation: 6
        radius: 2
    }
}
