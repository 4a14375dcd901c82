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
    // The entry chosen while the drop-down closes, if any.
    property var pendingChoice: []

    signal chosen(var choice)

    onClicked: box.popup.open()

    ComboBox {
        id: box

        objectName: root.objectName + "Box"
        flat: true
        // As dense as the other rows.
        topInset: 0
        bottomInset: 0
        implicitHeight: 36
        model: root.choices
        implicitContentWidthPolicy: ComboBox.WidestText
        currentIndex: root.choices.indexOf(root.current)
        displayText: root.translated ? qsTranslate("Messages", String(root.current))
                                     : String(root.current)
        font: S.subtitle1

        PlainShadow {
            surface: box.popup.background
            elevation: 4
            radius: 2
        }

        // The popup's list makes the entries in this file's context, which
        // the linter of Qt 6.4 cannot see.
        delegate: MenuItem {
            required property var modelData
            required property int index

            width: ListView.view.width
            text: root.translated ? qsTranslate("Messages", String(modelData)) // qmllint disable unqualified
                                  : String(modelData)
            font: S.subtitle1
            highlighted: box.highlightedIndex === index // qmllint disable unqualified
        }

        // The choice is handed on once the drop-down has closed: a choice may
        // close the panel (the theme) or rebuild it (a line count), which must
        // not catch the drop-down half closed.
        onActivated: index => {
            currentIndex = Qt.binding(() => root.choices.indexOf(root.current));
            root.pendingChoice = [root.choices[index]];
        }

        Connections {
            target: box.popup

            function onClosed() {
                const pending = root.pendingChoice;
                root.pendingChoice = [];
                if (pending.length > 0)
                    root.chosen(pending[0]);
            }
        }
    }
}
