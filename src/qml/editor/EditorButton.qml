import QtQuick
import QtQuick.Controls
import Vintrel

// A compact icon button of the editor (top bar and formatting bar). It never
// takes the focus, so the caret and selection of the content stay.
ToolButton {
    id: root

    property string iconName
    property real iconSize: 24
    property color iconColor: Theme.text
    property real iconOpacity: 1
    // The key that runs the button's action, shown while the pointer rests on it.
    property string shortcutText

    ToolTip.visible: hovered && shortcutText !== ""
    ToolTip.delay: 600
    ToolTip.text: shortcutText

    focusPolicy: Qt.NoFocus
    padding: 6
    implicitWidth: iconSize + 2 * padding
    implicitHeight: iconSize + 2 * padding

    contentItem: MaterialIcon {
        name: root.iconName
        size: root.iconSize
        color: root.iconColor
        opacity: root.enabled ? root.iconOpacity : 0.2
    }
}
