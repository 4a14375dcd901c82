import QtQuick
import QtQuick.Controls
import Vintrel
import Vintrel.Shell
import Vintrel.Lists

// A card list as title chips in a staggered grid of three columns: each
// column as high as its chips, the cards placed row by row. One flickable
// moves the three columns, which make only the chips in view.
Flickable {
    id: root

    required property CardListSorterController controller
    // Height of what covers the bottom of the list.
    property real bottomInset: 0
    readonly property int columnCount: 3
    readonly property real spacing: 4
    readonly property real topMargin: 8
    readonly property real tallestColumn: Math.max(column0.contentHeight, column1.contentHeight,
                                                   column2.contentHeight)

    function jumpToTop() {
        contentY = 0;
    }

    objectName: "titleChipGrid"
    clip: true
    contentWidth: width
    contentHeight: topMargin + tallestColumn + 100 + bottomInset
    boundsBehavior: Flickable.StopAtBounds

    // The columns stay in view, inside the flickable (which takes the drags
    // that start on a chip), and show the part of themselves the flickable's
    // position asks for.
    Row {
        id: columns

        parent: root.contentItem
        x: 8
        y: root.contentY
        width: root.width - 16
        height: root.height
        spacing: root.spacing

        ChipColumn {
            id: column0

            column: 0
        }
        ChipColumn {
            id: column1

            column: 1
        }
        ChipColumn {
            id: column2

            column: 2
        }
    }

    component ChipColumn: ListView {
        id: chipColumn

        required property int column

        objectName: "chipColumn" + column
        width: (columns.width - (root.columnCount - 1) * root.spacing) / root.columnCount
        height: columns.height
        interactive: false
        spacing: root.spacing
        contentY: originY + root.contentY - root.topMargin
        model: CardColumnModel {
            source: root.controller.cards
            column: chipColumn.column
            columns: root.columnCount
        }

        // Inside an inline component Qt 6.4 does not wrap a delegate in a
        // Component by itself.
        delegate: Component {
            WCardReference {
                objectName: "titleChip"
                width: ListView.view.width
                onActivated: Router.toCardViewScreenByTitle(keloCard.title, "r")
            }
        }
    }

    ScrollIndicator.vertical: ScrollIndicator {}
}
