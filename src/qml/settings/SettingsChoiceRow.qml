import QtQuick
import QtQuick.Controls
import Vintrel

// A settings row with a drop-down of choices at its end. A tap on the row
// opens the drop-down; choosing an entry emits chosen, and the drop-down
// keeps showing current (the stored value) afterwards.
SettingsRow {
    id: root

    property var choices: []
    property var current
    // Whether the choices are translation keys (shown translated).
    property bool translated: false
    readonly property alias box: box

    signal chosen(var choice)

    onClicked: box.popup.open()

    ComboBox {
        id: box

        objectName: root.objectName + "Box"
        flat: true
        model: root.choices
        implicitContentWidthPolicy: ComboBox.WidestText
        currentIndex: root.choices.indexOf(root.current)
        displayText: root.translated ? qsTranslate("Messages", String(root.current))
                                     : String(root.current)
        font: S.subtitle1

        delegate: MenuItem {
            required property var modelData
            required property int index

            width: ListView.view.width
            text: root.translated ? qsTranslate("Messages", String(modelData)) : String(modelData)
            font: S.subtitle1
            highlighted: box.highlightedIndex === index
        }

        onActivated: index => {
            root.chosen(root.choices[index]);
            currentIndex = Qt.binding(() => root.choices.indexOf(root.current));
        }
    }
}
