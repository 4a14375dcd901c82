import QtQuick
import Vintrel
import Vintrel.Lists

// The body of a card list screen: full cards or title chips, as the
// controller's layout says.
Item {
    id: root

    required property CardListSorterController controller
    // Height of what covers the bottom of the list.
    property real bottomInset: 0

    Loader {
        id: body

        anchors.fill: parent
        sourceComponent: root.controller.detailMode ? detailList : chipGrid
    }

    Component {
        id: detailList

        DetailCardList {
            // Made by the Loader in this file's context, which the linter of
            // Qt 6.4 cannot see.
            controller: root.controller // qmllint disable unqualified
            bottomInset: root.bottomInset // qmllint disable unqualified
        }
    }

    Component {
        id: chipGrid

        TitleChipGrid {
            controller: root.controller // qmllint disable unqualified
            bottomInset: root.bottomInset // qmllint disable unqualified
        }
    }
}
