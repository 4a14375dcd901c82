import QtQuick
import Vintrel
import Vintrel.Services
import Vintrel.Editor

// The formatting buttons over the bottom right of the editor, shown while the
// content has the focus.
Item {
    id: root

    required property EditedCardController editor

    objectName: "formattingBar"
    implicitWidth: buttons.implicitWidth
    implicitHeight: 36
    opacity: editor.contentHasFocus ? 1 : 0
    visible: opacity > 0

    Behavior on opacity {
        NumberAnimation {
            duration: 250
        }
    }

    Row {
        id: buttons

        height: root.height

        EditorButton {
            objectName: "insertLatex"
            shortcutText: "Ctrl+M"
            iconName: "functions"
            iconSize: 22
            iconColor: Theme.accent
            onClicked: root.editor.insertLatex()
        }
        EditorButton {
            objectName: "insertBold"
            shortcutText: "Ctrl+B"
            iconName: "format_bold"
            iconColor: Theme.accent
            onClicked: root.editor.insertBold()
        }
        EditorButton {
            objectName: "insertItalic"
            shortcutText: "Ctrl+I"
            iconName: "format_italic"
            iconColor: Theme.accent
            onClicked: root.editor.insertItalic()
        }
        EditorButton {
            objectName: "insertList"
            shortcutText: "Ctrl+L"
            iconName: "format_list_bulleted"
            iconColor: Theme.accent
            onClicked: root.editor.insertList()
        }
        EditorButton {
            objectName: "insertReference"
            shortcutText: "Ctrl+K"
            iconName: "link"
            iconColor: Theme.accent
            onClicked: root.editor.insertReference()
        }
        Item {
            width: 4
            height: 1
        }
    }

    // On phones the bar takes touches only while the keyboard is up.
    MouseArea {
        anchors.fill: parent
        // The linter of Qt 6.4 knows Qt.inputMethod only as a QObject.
        enabled: FeatureToggle.isMobile() && !Qt.inputMethod.visible // qmllint disable type
    }
}
