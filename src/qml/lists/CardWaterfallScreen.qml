import QtQuick
import QtQuick.Controls
import Vintrel
import Vintrel.Lists

// The "Surfing" tab: every card, in a random order that stays until the
// refresh button asks for a new one, or sorted.
Page {
    id: root

    // Height of what covers the bottom of the page (the home layout's bar).
    property real coveredBottom: 0
    readonly property alias controller: waterfall
    readonly property alias body: body

    objectName: "cardWaterfallScreen"

    CardWaterfallController {
        id: waterfall
    }

    background: Rectangle {
        color: Theme.background
    }

    header: WAppBar {
        objectName: "surfingBar"
        showBack: false
        title: qsTranslate("Messages", "Surfing") + "(" + waterfall.cards.count + ")"
        actions: [
            SortButton {
                controller: waterfall
                refresh: () => waterfall.refresh()
            },
            SortCardsMenu {
                controller: waterfall
                offerRandom: true
            }
        ]
    }

    CardListBody {
        id: body

        anchors.fill: parent
        controller: waterfall
        bottomInset: root.coveredBottom
    }
}
