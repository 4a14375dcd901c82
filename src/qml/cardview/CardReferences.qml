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

    spacing: 0

    Row {
        Loader {
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.glyph
        }

        Item {
            width: 4
            height: 1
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
            topMargin: 4
            bottomMargin: 4
            rightMargin: 12
            onActivated: title => Router.toCardViewScreenByTitle(title)
        }
    }
}
