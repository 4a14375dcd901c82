import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vintrel
import Vintrel.Shell
import Vintrel.Lists

// The tags tab: every tag in use with the number of its cards, pinned tags
// first; a row opens the tag's cards (clicked, or Enter once Tab has reached
// it), its buttons pin it and rename it.
Page {
    id: root

    // Height of what covers the bottom of the page (the home layout's bar).
    property real coveredBottom: 0
    readonly property alias controller: tags
    readonly property alias renameDialog: renameDialog

    function openRename(name) {
        renameDialog.oldName = name;
        renameField.text = name;
        renameDialog.open();
    }

    objectName: "tagsScreen"

    TagsController {
        id: tags
    }

    background: Rectangle {
        color: Theme.background
    }

    header: WAppBar {
        showBack: false
        title: qsTranslate("Messages", "Tag") + "(" + tags.tags.count + ")"
    }

    ListView {
        id: list

        objectName: "tagList"
        anchors.fill: parent
        model: tags.tags
        clip: true

        footer: Item {
            width: list.width // qmllint disable unqualified
            height: root.coveredBottom + 40 // qmllint disable unqualified
        }

        delegate: ItemDelegate {
            id: row

            required property string tagId
            required property string name
            required property int count
            required property bool pinned

            function openCards() {
                Router.toCardsOfTagScreen(row.name);
            }

            objectName: "tagRow"
            width: ListView.view.width
            height: 48
            leftPadding: 16
            rightPadding: 8
            // On a desktop, Tab reaches the row and Enter opens it.
            focusPolicy: Qt.StrongFocus
            onClicked: row.openCards()
            Keys.onReturnPressed: row.openCards()
            Keys.onEnterPressed: row.openCards()

            contentItem: RowLayout {
                spacing: 0

                Label {
                    Layout.fillWidth: true
                    text: row.name + "(" + row.count + ")"
                    font: S.bodyText2
                    color: Theme.text
                    elide: Label.ElideRight
                }

                EditorButton {
                    objectName: "pinButton"
                    iconName: "vertical_align_top"
                    iconSize: 20
                    iconColor: row.pinned ? Theme.accent : Theme.disabled
                    // Made by the list in this file's context, which the
                    // linter of Qt 6.4 cannot see.
                    onClicked: tags.togglePin(row.tagId) // qmllint disable unqualified
                }

                EditorButton {
                    objectName: "renameButton"
                    iconName: "edit"
                    iconSize: 20
                    iconColor: Theme.disabled
                    onClicked: root.openRename(row.name) // qmllint disable unqualified
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.divider
            }
        }

        ScrollIndicator.vertical: ScrollIndicator {}
    }

    Dialog {
        id: renameDialog

        property string oldName

        objectName: "renameTagDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 400)
        modal: true
        Overlay.modal: Scrim {}
        closePolicy: Popup.CloseOnEscape
        onOpened: renameField.forceActiveFocus()

        PlainShadow {
            surface: renameDialog.background
            elevation: 6
            radius: 2
        }

        TextField {
            id: renameField

            objectName: "renameField"
            width: parent.width
            font: S.bodyText2
            onAccepted: renameDialog.accept()
        }

        onAccepted: tags.rename(oldName, renameField.text)

        footer: DialogButtonBox {
            DialogButton {
                objectName: "renameCancel"
                text: qsTranslate("Messages", "Cancel")
                Material.foreground: Theme.disabled
                DialogButtonBox.buttonRole: Dialog.RejectRole
            }
            DialogButton {
                objectName: "renameOk"
                text: qsTranslate("Messages", "Ok")
                Material.foreground: Theme.accent
                DialogButtonBox.buttonRole: Dialog.AcceptRole
            }
        }
    }
}
