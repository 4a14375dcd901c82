pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Vintrel
import Vintrel.Editor

// The cards offered while the caret is inside "[[" … "]]": a raised panel at
// the caret's line, below it, or above it when the line is close to the
// formatting bar; hugging the right edge when the line reaches it. Placed in
// the coordinates of its parent (the editor page).
Item {
    id: root

    required property EditedCardController editor
    required property ContentEditor contentField
    required property Item formattingBar
    // The scroll position of the content, so the panel follows the caret.
    property real scrollY: 0

    readonly property real maximumWidth: 300
    readonly property real maximumHeight: 256
    readonly property rect caret: contentField.positionToRectangle(
        // The controller may be a step ahead of the field's text.
        Math.max(0, Math.min(editor.contentSelectionExtent, contentField.length)))
    // mapToItem is not a binding: name what moves the field.
    readonly property point fieldOrigin: {
        scrollY;
        contentField.y;
        return contentField.mapToItem(parent, 0, 0);
    }
    readonly property real textBottom: Math.ceil(caret.y + caret.height)
    readonly property real barTop: {
        formattingBar.y;
        return formattingBar.mapToItem(parent, 0, 0).y;
    }
    readonly property bool opensAbove: barTop - (fieldOrigin.y + textBottom) < 70
    readonly property real caretLeft: fieldOrigin.x + caret.x - 4
    // 0 while closed, 1 once unfolded.
    property real unfolded: 0

    objectName: "referenceSuggestions"
    visible: editor.showingReferenceSuggestions
    x: caretLeft + maximumWidth > parent.width ? parent.width - maximumWidth - 8 : caretLeft
    y: opensAbove ? fieldOrigin.y + textBottom - caret.height - editor.referenceSuggestionsHeight - 2
                  : fieldOrigin.y + textBottom + 2
    width: maximumWidth
    height: editor.referenceSuggestionsHeight
    z: 10

    onVisibleChanged: {
        unfolded = 0;
        if (visible)
            unfold.restart();
    }

    NumberAnimation {
        id: unfold

        target: root
        property: "unfolded"
        to: 1
        duration: 250
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.4, 0, 0.2, 1, 1, 1]
    }

    // Where the renderer draws no layer effects, the panel's shadow is plain
    // geometry in a sibling of the same size: the panel clips whatever lies
    // outside it.
    Item {
        width: panel.width
        height: panel.height
        visible: panel.visible && !Theme.layerEffects

        SurfaceShadow {
            elevation: 4
            radius: panel.radius
        }
    }

    Rectangle {
        id: panel

        width: parent.width
        height: Math.min(list.contentHeight, root.maximumHeight) * root.unfolded
        visible: list.count > 0
        radius: 4
        color: Theme.cardColor
        clip: true
        layer.enabled: Theme.layerEffects
        layer.effect: ElevationEffect {
            elevation: 4
        }

        ListView {
            id: list

            objectName: "referenceSuggestionList"
            width: parent.width
            height: Math.min(contentHeight, root.maximumHeight)
            boundsBehavior: Flickable.StopAtBounds
            model: root.editor.referenceSuggestions
            currentIndex: root.editor.highlightedReferenceSuggestion
            delegate: SuggestionListItem {
                required property var modelData
                text: modelData.title
                highlighted: ListView.isCurrentItem
                onClicked: root.editor.chooseReferenceSuggestion(modelData.title)
            }
            onContentHeightChanged: root.editor.referenceSuggestionsHeight
                                    = Math.min(contentHeight, root.maximumHeight)
            ScrollIndicator.vertical: ScrollIndicator {}
        }
    }
}
