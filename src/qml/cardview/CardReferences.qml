pragma ComponentBehavior: Bound
import QtQuick
import Vintrel
import Vintrel.Shell

// A row of linked cards under or above the card of the card view: the icon
// with the first card beside it, then the other cards, wrapping onto more
// lines as needed. A tap on a card opens its card view.
Flow {
    id: root

    // The icon, made by the caller.
    property Component glyph
    property var titles: []
    readonly property real chipPadding: 4

    spacing: 0

    // As high as a chip, so the icon stands in the middle of the first line.
    Item {
        width: glyph.width + 4
        height: Math.ceil(S.subtitle2.pixelSize * 1.2) + 2 * root.chipPadding

        Loader {
            id: glyph

            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.glyph
        }
    }

    Repeater {
        model: root.titles

        WCardFrom {
            required property string modelData

            objectName: "referenceChip"
            title: modelData
            font: S.subtitle2
            maximumTitleWidth: root.width - 8
            topMargin: root.chipPadding
            bottomMargin: root.chipPadding
            rightMargin: 12
            onActivated: title => Router.toCardViewScreenByTitle(title)
        }
    }
}
