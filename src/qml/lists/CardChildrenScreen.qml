import QtQuick
import Vintrel

// A card with all its descendants (and, when asked, the cards they refer to
// and that refer to them).
SortedCardListScreen {
    objectName: "cardChildrenScreen"
    listTitle: qsTranslate("Messages", "Children")
    offerIncludeReferences: true
}
