import QtQuick
import QtQuick.Controls
import Vintrel
import Vintrel.Shell
import Vintrel.Lists

// A card list in full cards, one column: each tile with its link counts,
// the year in its time, and the numbers of links, backlinks and characters.
ListView {
    id: root

    required property CardListSorterController controller
    // Height of what covers the bottom of the list.
    property real bottomInset: 0

    objectName: "detailCardList"
    model: controller.cards
    clip: true

    // Made by the list in this file's context, which the linter of Qt 6.4
    // cannot see.
    footer: Item {
        width: root.width // qmllint disable unqualified
        height: 40 + root.bottomInset // qmllint disable unqualified
    }

    delegate: Column {
        id: row

        required property var keloCard

        width: ListView.view.width

        WCard {
            objectName: "cardTile"
            width: row.width
            keloCard: row.keloCard
            contentLines: CardLineSettings.contentLines
            showLinkCount: true
            showYearPrefix: true
            belowActionTop: 0
            pressedView: () => Router.toCardViewScreen(row.keloCard.clone(), "waterfall ")
        }

        // Under the tile, where they take no room from its tags.
        Row {
            leftPadding: 8
            topPadding: 2
            bottomPadding: 4
            spacing: 8

            Repeater {
                model: [
                    { key: QT_TRANSLATE_NOOP("Messages", "Links"), value: row.keloCard.linkCount },
                    { key: QT_TRANSLATE_NOOP("Messages", "Backlinks"), value: row.keloCard.backlinkCount },
                    { key: QT_TRANSLATE_NOOP("Messages", "Chars"), value: row.keloCard.contentLength }
                ]

                Text {
                    required property var modelData

                    text: qsTranslate("Messages", modelData.key) + " " + modelData.value
                    font: S.caption
                    color: Theme.text
                    opacity: 0.6
                }
            }
        }
    }

    Connections {
        target: root.controller
        function onJumpToTopRequested() {
            root.positionViewAtBeginning();
        }
    }

    ScrollIndicator.vertical: ScrollIndicator {}
}
