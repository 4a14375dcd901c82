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
    // Read from every column, so the binding follows each column's height.
    readonly property real tallestColumn: {
        let tallest = 0;
        for (let i = 0; i < columns.children.length; ++i)
            tallest = Math.max(tallest, (columns.children[i] as ListView)?.contentHeight ?? 0);
        return tallest;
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

        Repeater {
            model: root.columnCount

            ListView {
                id: chipColumn

                required property int index

                objectName: "chipColumn" + index
                // Made by the repeater in this file's context, which the
                // linter of Qt 6.4 cannot see.
                width: (columns.width - (root.columnCount - 1) * root.spacing) / root.columnCount // qmllint disable unqualified
                height: columns.height // qmllint disable unqualified
                interactive: false
                spacing: root.spacing // qmllint disable unqualified
                // The margin is the view's own, so that the position the view
                // takes by itself when its cards arrive keeps it too.
                topMargin: root.topMargin // qmllint disable unqualified
                contentY: originY - topMargin + root.contentY // qmllint disable unqualified
                model: CardColumnModel {
                    source: root.controller.cards // qmllint disable unqualified
                    column: chipColumn.index
                    columns: root.columnCount // qmllint disable unqualified
                }

                delegate: WCardReference {
                    objectName: "titleChip"
                    width: ListView.view.width
                    onActivated: Router.toCardViewScreenByTitle(keloCard.title, "r")
                }
            }
        }
    }

    Connections {
        target: root.controller
        function onJumpToTopRequested() {
            root.contentY = 0;
        }
    }

    ScrollIndicator.vertical: ScrollIndicator {}
}
