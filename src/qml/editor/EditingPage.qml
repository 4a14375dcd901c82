import QtQuick
import QtQuick.Controls
import Vintrel
import Vintrel.Editor
import Vintrel.Text

// The card being edited, filling the page: parents, tags, title and content
// in one scrolling column, with room below the content so its end can be
// scrolled above the formatting bar and the keyboard.
CardSurface {
    id: root

    required property EditedCardController editor
    readonly property alias contentField: content
    readonly property alias flickable: flick
    readonly property alias titleField: title
    readonly property alias tagInput: tagInput
    readonly property alias parentInput: parentInput

    objectName: "editingPage"

    // A tap on the card outside the fields takes the focus from the inputs.
    TapHandler {
        onTapped: root.forceActiveFocus()
    }

    Flickable {
        id: flick

        anchors.fill: parent
        anchors.margins: 16
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // Keeps the caret of the field in view while typing, above the
        // formatting bar; once the column has been laid out anew.
        function ensureVisible(item) {
            // The linter of Qt 6.4 takes Qt.callLater for a property.
            Qt.callLater(scrollToCaret, item); // qmllint disable type
        }

        function scrollToCaret(item) {
            const rect = item.cursorRectangle;
            const top = item.mapToItem(column, rect.x, rect.y).y;
            const bottom = top + rect.height + 48;
            if (top < contentY)
                contentY = top;
            else if (bottom > contentY + height)
                contentY = bottom - height;
        }

        Column {
            id: column

            width: flick.width
            spacing: 4

            TagInput {
                id: parentInput

                objectName: "parentInput"
                width: parent.width
                icon: FromIcon {}
                hint: qsTranslate("Messages", "Parent Card")
                focusedHint: qsTranslate("Messages", "Search By Title")
                text: root.editor.parentInputText
                chipModel: root.editor.parents
                chipDelegate: Item {
                    id: parentChip
                    required property var modelData
                    implicitWidth: parentLink.implicitWidth
                    implicitHeight: Math.max(32, parentLink.implicitHeight)
                    WCardFrom {
                        id: parentLink
                        anchors.verticalCenter: parent.verticalCenter
                        title: parentChip.modelData.title
                        font: S.subtitle2
                        deletable: true
                        onActivated: () => root.editor.removeParent(parentChip.modelData)
                    }
                }
                suggestionsFor: text => root.editor.parentSuggestions(text)
                suggestionText: card => card.title
                onTextEdited: text => root.editor.parentInputText = text
                onChosen: card => {
                    root.editor.addParent(card);
                    root.editor.parentInputText = "";
                }
                onSubmitted: root.editor.parentInputText = ""
                onInputHasFocusChanged: root.editor.parentInputHasFocus = inputHasFocus
            }

            TagInput {
                id: tagInput

                objectName: "tagInput"
                width: parent.width
                icon: TagIcon {}
                hint: qsTranslate("Messages", "Tag")
                focusedHint: qsTranslate("Messages", "Input tag")
                text: root.editor.tagInputText
                chipModel: root.editor.tags
                chipDelegate: Item {
                    id: tagChip
                    required property string modelData
                    implicitWidth: tagLabel.implicitWidth
                    implicitHeight: 32
                    WCardTag {
                        id: tagLabel
                        anchors.verticalCenter: parent.verticalCenter
                        tag: tagChip.modelData
                        deletable: true
                        deleteHandler: tag => root.editor.removeTag(tag)
                    }
                }
                suggestionsFor: text => root.editor.tagSuggestions(text)
                onTextEdited: text => root.editor.tagInputText = text
                onChosen: tag => root.editor.chooseTagSuggestion(tag)
                onSubmitted: root.editor.submitTagInput()
                onInputHasFocusChanged: root.editor.tagInputHasFocus = inputHasFocus
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.divider
            }

            TextArea {
                id: title

                objectName: "titleField"
                width: parent.width
                leftPadding: 0
                rightPadding: 0
                topPadding: 8
                bottomPadding: 8
                background: null
                wrapMode: TextEdit.Wrap
                font: S.style(18, Font.Medium, 0.15)
                color: Theme.text
                placeholderText: root.editor.titleHint
                placeholderTextColor: Theme.subtleText
                // Enter goes on to the content; Tab and Shift+Tab move between
                // the fields instead of typing a tab.
                Keys.onTabPressed: content.forceActiveFocus()
                Keys.onBacktabPressed: tagInput.field.forceActiveFocus()
                Keys.onReturnPressed: event => title.goOnToContent(event)
                Keys.onEnterPressed: event => title.goOnToContent(event)
                Component.onCompleted: {
                    text = root.editor.card.title;
                    textChanged.connect(title.report);
                }

                // A title is one line: a pasted line break becomes a space
                // where it was.
                function report() {
                    const line = root.editor.singleLineTitle(text);
                    if (line === text) {
                        root.editor.onTitleChanged(text);
                        return;
                    }
                    const caret = cursorPosition;
                    text = line;
                    cursorPosition = Math.min(caret, length);
                }

                function goOnToContent(event) {
                    // With Ctrl the key saves the card.
                    event.accepted = !(event.modifiers & Qt.ControlModifier);
                    if (event.accepted)
                        content.forceActiveFocus();
                }
                onCursorRectangleChanged: if (activeFocus)
                                              flick.ensureVisible(title)

                // Lines of a long title one and a half times its size apart.
                CardEditingDocument {
                    textDocument: title.textDocument
                    font: title.font
                    lineHeight: 1.5
                    styled: false
                }
            }

            ContentEditor {
                id: content

                width: parent.width
                editor: root.editor
                viewportTop: flick.contentY - y
                viewportHeight: flick.height
                Keys.onBacktabPressed: title.forceActiveFocus()
                onCursorRectangleChanged: if (activeFocus)
                                              flick.ensureVisible(content)
            }

            Item {
                width: parent.width
                height: 320
            }
        }

        ScrollIndicator.vertical: ScrollIndicator {}
    }

    Connections {
        target: root.editor
        function onTitleFocusRequested() {
            title.forceActiveFocus();
        }
    }
}
