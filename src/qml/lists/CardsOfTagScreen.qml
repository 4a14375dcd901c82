import QtQuick
import Vintrel
import Vintrel.Lists

// The cards that carry one tag, titled with the tag's name.
SortedCardListScreen {
    objectName: "cardsOfTagScreen"
    listTitle: (controller as CardsOfTagController).tagName
}
