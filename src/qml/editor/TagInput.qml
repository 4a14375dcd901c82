pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vintrel

// Chips followed by a type-ahead field, wrapped over as many lines as they
// need. Typing offers suggestions below the field; choosing one hands it to
// `chosen`, Enter hands the typed text to `submitted`. closeSuggestions()
// hides them until the text or the focus changes.
Item {
    id: root

    // The leading icon.
    property Component icon
    // One chip per entry of the model.
    property alias chipModel: chips.model
    property alias chipDelegate: chips.delegate
    property string hint
    property string focusedHint
    // The field's text, kept by the caller.
    property string text
    // function (text) → list of suggestions
    property var suggestionsFor: text => []
    // function (suggestion) → the text its row shows
    property var suggestionText: suggestion => String(suggestion)
    readonly property alias inputHasFocus: field.activeFocus
    readonly property alias field: field
    readonly property bool suggestionsOpen: suggestionBox.suggestions.length > 0
                                            && !suggestionBox.dismissed

    function closeSuggestions() {
        suggestionBox.dismissed = true;
    }

    // The handlers above are values held by properties, not methods.
    function suggestionsOf(text) {
        const suggest = suggestionsFor;
        return suggest(text);
    }

    function textOf(suggestion) {
        const describe = suggestionText;
        return describe(suggestion);
    }

    signal textEdited(string text)
    signal chosen(var suggestion)
    signal submitted(string text)

    implicitHeight: flow.implicitHeight

    Flow {
        id: flow

        width: root.width
        spacing: 8

        Item {
            width: iconLoader.implicitWidth
            height: Math.max(32, iconLoader.implicitHeight)

            Loader {
                id: iconLoader

                anchors.centerIn: parent
                sourceComponent: root.icon
            }
        }

        Repeater {
            id: chips
        }

        TextField {
            id: field

            objectName: "tagInputField"
            width: Math.max(100, Math.min(implicitWidth, flow.width))
            height: Math.max(32, implicitHeight)
            topPadding: 4
            bottomPadding: 4
            leftPadding: 0
            rightPadding: 0
            background: null
            text: root.text
            font: S.subtitle2
            color: Theme.text
            placeholderText: activeFocus ? root.focusedHint : root.hint
            placeholderTextColor: Theme.subtleText
            onTextEdited: root.textEdited(text)
            onAccepted: root.submitted(text)
            onTextChanged: suggestionBox.dismissed = false
            onActiveFocusChanged: suggestionBox.dismissed = false
        }
    }

    Popup {
        id: suggestionBox

        readonly property var suggestions: field.activeFocus && field.text !== ""
                                           ? root.suggestionsOf(field.text) : []
        property bool dismissed: false

        parent: field
        y: field.height
        width: Math.max(300, field.width)
        height: Math.min(list.contentHeight, 240) + topPadding + bottomPadding
        padding: 0
        focus: false
        modal: false
        closePolicy: Popup.NoAutoClose
        visible: root.suggestionsOpen
        Material.elevation: 4

        PlainShadow {
            surface: suggestionBox.background
            elevation: 4
            radius: 2
        }

        ListView {
            id: list

            objectName: "tagInputSuggestions"
            anchors.fill: parent
            clip: true
            model: suggestionBox.suggestions
            delegate: SuggestionListItem {
                required property var modelData
                text: root.textOf(modelData)
                onClicked: root.chosen(modelData)
            }
        }
    }
}
