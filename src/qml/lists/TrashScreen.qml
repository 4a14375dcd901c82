import QtQuick
import QtQuick.Controls
import Vintrel
import Vintrel.Lists

// The deleted cards, most recently deleted first, shown whole: each can be
// restored or deleted for good, and the trash can be emptied; every action
// asks first.
RoutePage {
    id: root

    readonly property TrashController trash: controller as TrashController

    objectName: "trashScreen"

    background: Rectangle {
        color: Theme.background
    }

    header: WAppBar {
        title: qsTranslate("Messages", "Trash") + "(" + root.trash.cards.count + ")"
        actions: [
            EditorButton {
                objectName: "clearTrashButton"
                iconName: "delete"
                iconOpacity: 0.5
                enabled: root.trash.cards.count > 0
                onClicked: root.trash.askClear()
            }
        ]
    }

    ListView {
        id: list

        objectName: "trashList"
        anchors.fill: parent
        model: root.trash.cards
        clip: true

        footer: Item {
            width: list.width // qmllint disable unqualified
            height: 40
        }

        delegate: Item {
            id: row

            required property var keloCard

            width: ListView.view.width
            height: tile.implicitHeight + 4

            WCard {
                id: tile

                objectName: "trashTile"
                y: 2
                width: row.width
                keloCard: row.keloCard
                contentLines: 9999
                selectable: true
                showYearPrefix: true
                belowActions: [
                    WCardAction {
                        objectName: "deleteForeverAction"
                        iconName: "delete"
                        // Made by the list in this file's context, which the
                        // linter of Qt 6.4 cannot see.
                        onClicked: root.trash.askDeleteForever(row.keloCard) // qmllint disable unqualified
                    },
                    WCardAction {
                        objectName: "restoreAction"
                        iconName: "restore"
                        onClicked: root.trash.askRestore(row.keloCard) // qmllint disable unqualified
                    }
                ]
            }
        }

        ScrollIndicator.vertical: ScrollIndicator {}
    }
}
