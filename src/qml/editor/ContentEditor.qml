import QtQuick
import QtQuick.Controls
import Vintrel
import Vintrel.Editor

// The content field: the raw markup, shown styled. It reports every edit and
// caret move to the editor's controller, and follows the changes the
// controller makes itself (formatting actions, undo, a chosen suggestion).
StyledTextEdit {
    id: root

    required property EditedCardController editor
    // Set while the field takes over a change the controller made, which is
    // not reported back.
    property bool following: false

    objectName: "contentEditor"
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    selectByMouse: true
    persistentSelection: true
    font: S.cardContent
    lineHeight: S.cardContentLineHeight
    accentColor: Theme.accent
    color: Theme.text
    selectionColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
    selectedTextColor: Theme.text
    inputMethodHints: Qt.ImhMultiLine | Qt.ImhNoAutoUppercase

    Component.onCompleted: {
        text = editor.contentText;
        followController();
    }

    onTextChanged: report()
    onCursorPositionChanged: report()
    onSelectionStartChanged: report()
    onSelectionEndChanged: report()
    onActiveFocusChanged: editor.contentHasFocus = activeFocus

    function report() {
        if (following)
            return;
        // The anchor is the end of the selection away from the caret.
        const base = cursorPosition === selectionStart ? selectionEnd : selectionStart;
        editor.updateContentFromField(text, base, cursorPosition);
    }

    function followController() {
        following = true;
        if (text !== editor.contentText)
            text = editor.contentText;
        const base = editor.contentSelectionBase;
        const extent = editor.contentSelectionExtent;
        if (base >= 0 && extent >= 0 && base <= length && extent <= length)
            select(base, extent);
        following = false;
    }

    Connections {
        target: root.editor
        function onContentValueChanged() {
            root.followController();
        }
        function onContentFocusRequested() {
            root.forceActiveFocus();
        }
    }

    Text {
        objectName: "contentHint"
        visible: root.length === 0 && !root.preeditText
        width: root.width
        text: qsTranslate("Messages", "Content")
        font: root.font
        color: Theme.subtleText
        wrapMode: Text.Wrap
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => contextMenu.popup(root, eventPoint.position.x, eventPoint.position.y)
    }

    TapHandler {
        acceptedDevices: PointerDevice.TouchScreen
        onLongPressed: contextMenu.popup(root, point.position.x, point.position.y)
    }

    Menu {
        id: contextMenu

        MenuItem {
            text: qsTranslate("Messages", "Copy")
            enabled: root.selectedText !== ""
            onTriggered: root.copy()
        }
        MenuItem {
            text: qsTranslate("Messages", "Cut")
            enabled: root.selectedText !== ""
            onTriggered: root.cut()
        }
        MenuItem {
            text: qsTranslate("Messages", "Paste")
            enabled: root.canPaste
            onTriggered: root.paste()
        }
        MenuItem {
            text: qsTranslate("Messages", "Select all")
            onTriggered: root.selectAll()
        }
    }
}
