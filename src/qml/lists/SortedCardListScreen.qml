import QtQuick
import Vintrel
import Vintrel.Lists
import Vintrel.Projects

// A pushed page listing cards with the sort button and menu: the title
// followed by the number of cards, then the list.
RoutePage {
    id: root

    readonly property CardListSorterController lists: controller as CardListSorterController
    // The title before the count.
    property string listTitle
    property bool offerIncludeReferences: false

    background: Rectangle {
        color: Theme.background
    }

    header: WAppBar {
        title: root.listTitle + "(" + root.lists.cards.count + ")"
        actions: [
            EditorButton {
                objectName: "addAllToProjectButton"
                iconName: "playlist_add"
                iconColor: Theme.text
                enabled: root.lists.cards.count > 0
                onClicked: addToProject.openFor(root.lists.cards.ids())
            },
            SortButton {
                controller: root.lists
            },
            SortCardsMenu {
                controller: root.lists
                offerIncludeReferences: root.offerIncludeReferences
            }
        ]
    }

    CardListBody {
        anchors.fill: parent
        controller: root.lists
    }

    AddToProjectDialog {
        id: addToProject
    }
}
