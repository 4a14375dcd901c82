import QtQuick
import QtQuick.Controls

// A button of the card view's top bar: an icon at half opacity, faint while
// the button is disabled.
ToolButton {
    id: root

    property Component glyph

    focusPolicy: Qt.NoFocus
    padding: 6
    implicitWidth: 40
    implicitHeight: 40

    contentItem: Item {
        opacity: root.enabled ? 0.5 : 0.2

        Loader {
            anchors.centerIn: parent
            sourceComponent: root.glyph
        }
    }
}
