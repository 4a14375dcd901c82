import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vintrel

// Every card tile option, the title cards, the chips and the icons on one page.
ApplicationWindow {
    id: window

    required property var cards

    Material.theme: Theme.materialTheme
    Material.primary: Theme.primary
    Material.accent: Theme.accent
    Material.background: Theme.background
    Material.foreground: Theme.text
    font.family: Theme.fontFamily

    Flickable {
        anchors.fill: parent
        contentHeight: column.height

        Column {
            id: column

            width: parent.width
            spacing: 12

            WCard {
                width: parent.width
                keloCard: window.cards[0]
                contentLines: 2
                selectable: true
                showLinkCount: true
                showYearPrefix: true
                pressedView: () => {}
                pressedLink: () => {}
                pressedEdit: () => {}
                pressedChildren: () => {}
                belowActions: [
                    WCardAction {
                        iconName: "delete"
                    }
                ]
            }

            WCard {
                width: parent.width
                keloCard: window.cards[3]
                contentLines: 1
                belowActionTop: 4
            }

            Flow {
                x: 8
                width: parent.width - 16

                Repeater {
                    model: window.cards

                    WCardReference {
                        required property var modelData

                        width: Math.min(180, parent.width / 2)
                        keloCard: modelData
                    }
                }
            }

            Row {
                x: 8
                spacing: 8

                WCardFrom {
                    title: "Deletable parent"
                    deletable: true
                }

                WCardFrom {
                    title: "A parent with a long title cut by its width"
                    maximumTitleWidth: 120
                }

                WCardTag {
                    tag: "deletable"
                    deletable: true
                    deleteHandler: tag => {}
                }

                WCardTag {
                    tag: "标签"
                }
            }

            Row {
                x: 8
                spacing: 16

                FromIcon {}
                ToIcon {}
                ReferenceIcon {}
                TagIcon {}
                AddChildIcon {}
                AddChildIconLarge {}
            }
        }
    }
}
