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
    // Every undo goes through the editor's one history.
    undoable: false

    Component.onCompleted: {
        text = editor.contentText;
        followController();
    }

    onTextChanged: report()
    onCursorPositionChanged: report()
    onSelectionStartChanged: report()
    onSelectionEndChanged: report()
    onActiveFocusChanged: editor.contentHasFocus = activeFocus

    // Keys the field would otherwise take for itself or leave to the window:
    // its own undo history (every undo goes through the editor's one), the
    // open suggestions' keys, and the formatting bar's shortcuts.
    Keys.onShortcutOverride: event => event.accepted = root.ownsKey(event)
    Keys.onPressed: event => event.accepted = root.handleKey(event)

    function suggestionsOpen() {
        return editor.showingReferenceSuggestions && editor.referenceSuggestions.length > 0;
    }

    function ownsKey(event) {
        if (event.key === Qt.Key_Escape)
            return editor.showingReferenceSuggestions;
        return event.matches(StandardKey.Undo) || isRedo(event) || formattingAction(event) !== null;
    }

    // The platform's redo keys, and Ctrl+Y everywhere: a Linux desktop's
    // own keys leave it out.
    function isRedo(event) {
        // The linter of Qt 6.4 does not find StandardKey, an enumeration of a value type.
        return event.matches(StandardKey.Redo) // qmllint disable unqualified
                || (event.key === Qt.Key_Y && event.modifiers === Qt.ControlModifier);
    }

    // The formatting bar's action of a Ctrl+letter key, or null.
    function formattingAction(event) {
        if (event.modifiers !== Qt.ControlModifier)
            return null;
        switch (event.key) {
        case Qt.Key_B:
            return editor.insertBold;
        case Qt.Key_I:
            return editor.insertItalic;
        case Qt.Key_L:
            return editor.insertList;
        case Qt.Key_K:
            return editor.insertReference;
        case Qt.Key_M:
            return editor.insertLatex;
        }
        return null;
    }

    function handleKey(event) {
        if (suggestionsOpen() && event.modifiers === Qt.NoModifier) {
            switch (event.key) {
            case Qt.Key_Down:
                editor.moveReferenceHighlight(1);
                return true;
            case Qt.Key_Up:
                editor.moveReferenceHighlight(-1);
                return true;
            case Qt.Key_Return:
            case Qt.Key_Enter:
            case Qt.Key_Tab:
                return editor.chooseHighlightedReferenceSuggestion();
            }
        }
        if (event.key === Qt.Key_Escape && editor.showingReferenceSuggestions) {
            editor.closeReferenceSuggestionsOverlayEntry();
            return true;
        }
        if (event.matches(StandardKey.Undo)) {
            editor.undo();
            return true;
        }
        if (isRedo(event)) {
            editor.redo();
            return true;
        }
        const action = formattingAction(event);
        if (action !== null)
            action();
        return action !== null;
    }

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

    AppMenu {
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
