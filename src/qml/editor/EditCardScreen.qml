import QtQuick
import QtQuick.Controls
import Vintrel
import Vintrel.Shell
import Vintrel.Editor

// Writing a new card or changing one: the top bar with search, undo, redo and
// done; the card being edited; the formatting bar; the reference suggestions.
RoutePage {
    id: root

    readonly property EditedCardController editor: controller as EditedCardController
    readonly property alias editingPage: editingPage

    objectName: "editCardScreen"
    // Esc closes the open suggestions first.
    hasOpenPart: editor.showingReferenceSuggestions || editingPage.tagInput.suggestionsOpen
                 || editingPage.parentInput.suggestionsOpen
    onCloseOpenPart: {
        editor.closeReferenceSuggestionsOverlayEntry();
        editingPage.tagInput.closeSuggestions();
        editingPage.parentInput.closeSuggestions();
    }

    function openSearch() {
        editor.closeReferenceSuggestionsOverlayEntry();
        const query = editor.referenceTextAtCaret();
        const result = Router.toNamed("/search", query === undefined ? "" : query);
        if (result)
            result.then(() => reopenSuggestions.restart());
    }

    function done() {
        if (editor.saveToDatabase())
            leave();
    }

    // After the card was saved: to its card view, or back (also when the
    // saved card cannot be read for its view; the failure is shown).
    function leave() {
        const saved = editor.toEditedCardView ? editor.savedCard() : null;
        if (saved && saved.isValid)
            Router.toCardViewScreen(saved, "", true);
        else
            Router.back(true);
    }

    background: Rectangle {
        color: Theme.background
    }

    header: WAppBar {
        title: root.editor.isUnsaved ? qsTranslate("Messages", "Add") : qsTranslate("Messages", "Edit")
        actions: [
            EditorButton {
                objectName: "searchAction"
                iconName: "search"
                iconOpacity: 0.5
                onClicked: root.openSearch()
            },
            EditorButton {
                objectName: "undoAction"
                shortcutText: "Ctrl+Z"
                iconName: "undo"
                iconOpacity: 0.5
                enabled: root.editor.canUndo
                onClicked: root.editor.undo()
            },
            EditorButton {
                objectName: "redoAction"
                shortcutText: "Ctrl+Shift+Z"
                iconName: "redo"
                iconOpacity: 0.5
                enabled: root.editor.canRedo
                onClicked: root.editor.redo()
            },
            EditorButton {
                objectName: "doneAction"
                shortcutText: "Ctrl+S"
                iconName: "check"
                iconColor: Theme.accent
                onClicked: root.done()
            }
        ]
    }

    EditingPage {
        id: editingPage

        anchors.fill: parent
        anchors.leftMargin: Theme.cardMarginLeft
        anchors.rightMargin: Theme.cardMarginRight
        anchors.topMargin: Theme.cardMarginTop
        editor: root.editor
    }

    FormattingBar {
        id: formattingBar

        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: -4
        editor: root.editor
    }

    ReferenceSuggestions {
        editor: root.editor
        contentField: editingPage.contentField
        formattingBar: formattingBar
        scrollY: editingPage.flickable.contentY
    }

    // Back from the search page: the suggestions return if the caret is
    // still inside a reference.
    Timer {
        id: reopenSuggestions

        interval: 500
        onTriggered: root.editor.popReferenceSuggestionsIfPossible()
    }

    Shortcut {
        // The linter of Qt 6.4 does not find StandardKey, an enumeration of a value type.
        sequences: [StandardKey.Save, "Ctrl+Return", "Ctrl+Enter"] // qmllint disable unqualified
        enabled: root.StackView.status === StackView.Active
        onActivated: root.done()
    }

    SaveConflictDialog {
        editor: root.editor
        onSaved: root.leave()
    }

    Connections {
        target: root.editor
        function onSaveFailed(message) {
            Shell.showError(message);
        }
        function onOperationFailed(message) {
            Shell.showError(message);
        }
        function onSavedAsNewCard() {
            Shell.showInfo(qsTranslate("Messages", "The card was deleted elsewhere; your text is saved as a new card"));
        }
    }
}
