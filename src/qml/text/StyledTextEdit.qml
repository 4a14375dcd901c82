pragma ComponentBehavior: Bound
import QtQuick
import Vintrel.Text

// A plain-text TextEdit holding a card's raw markup, shown styled while it is
// edited: bold and italic text, "• " for list markers, references in the
// accent colour and typeset formulas. The markers of a span show while an end
// of the selection lies in it (its ends included), the source of a formula
// while the selection lies within it; elsewhere they take no room. The text is
// always the raw markup; only its display changes, so it is used exactly like
// a TextEdit, and display changes never emit textChanged nor add undo steps.
TextEdit {
    id: root

    property color accentColor: "blue"
    // The distance of lines as a multiple of the font's pixel size; a line
    // with a taller formula grows by as much as the formula needs.
    property real lineHeight: 1
    // The part of the TextEdit visible in its Flickable, in the TextEdit's
    // coordinates; formulas and bullets are drawn only there.
    property real viewportTop: 0
    property real viewportHeight: height
    // Off, the text shows plain; text whose first strong direction is right
    // to left always shows plain.
    property bool styled: true
    // Off, the field keeps no undo history of its own: its undo and redo do
    // nothing, for a caller whose own history holds every change.
    property bool undoable: true
    // Whether the text shows styled now.
    readonly property bool showsStyles: document.showsStyles

    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    selectByMouse: true

    // Both ends are final when either changes: one display update, not two.
    onSelectionStartChanged: document.select(selectionStart, selectionEnd)
    onSelectionEndChanged: document.select(selectionStart, selectionEnd)
    Component.onCompleted: document.select(selectionStart, selectionEnd)

    QtObject {
        id: internal

        // The text's font, bold.
        readonly property font bulletFont: {
            const bold = Qt.font({ family: root.font.family, weight: Font.Bold });
            if (root.font.pixelSize > 0)
                bold.pixelSize = root.font.pixelSize;
            else
                bold.pointSize = root.font.pointSize;
            return bold;
        }
    }

    CardEditingDocument {
        id: document

        textDocument: root.textDocument
        font: root.font
        textColor: root.color
        accentColor: root.accentColor
        lineHeight: root.lineHeight
        devicePixelRatio: root.Screen.devicePixelRatio
        viewportTop: root.viewportTop - root.topPadding
        viewportHeight: root.viewportHeight
        styled: root.styled
        undoable: root.undoable
    }

    // Typeset formulas over the first "$" of their source, bold bullets over
    // the "*" of list markers. They take no input: a click reaches the text,
    // which then shows the source under it.
    Repeater {
        model: document.overlays

        delegate: Item {
            id: overlay

            // The roles x, y, width and height would clash with the item's own.
            required property var model

            x: overlay.model.x + root.leftPadding
            y: overlay.model.y + root.topPadding
            width: overlay.model.width
            height: overlay.model.height

            Image {
                anchors.fill: parent
                visible: overlay.model.kind === "formula"
                source: visible ? overlay.model.source : ""
            }

            Text {
                visible: overlay.model.kind === "bullet"
                y: overlay.model.baseline - overlay.model.y - baselineOffset
                text: "\u2022"
                color: root.color
                font: internal.bulletFont
            }
        }
    }
}
