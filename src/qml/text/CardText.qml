pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vintrel
import Vintrel.Text

// A card's content for reading: bold and italic without their markers, "• "
// for list markers, references in the accent colour that can be clicked, and
// typeset formulas (their source shows until they are ready). Copying gives
// the raw markup of the selection. With maximumLineCount above 0 the lines
// after that many are cut off. The text wraps at the item's width; a display
// formula wider than that keeps its natural size and the text scrolls
// sideways to show it.
Item {
    id: root

    property string content
    // A card title shown above the content in the title style; none when empty.
    property string heading
    // 0 shows every line.
    property int maximumLineCount: 0
    property bool selectable: false
    property color textColor: "black"
    property color accentColor: "blue"
    property font font
    // The height of a line as a multiple of the font's pixel size; a line with
    // a taller formula grows by as much as the formula needs.
    property real lineHeight: 1

    // A reference was clicked; the title may belong to no card.
    signal referenceActivated(string title)

    implicitWidth: edit.implicitWidth
    implicitHeight: document.visibleHeight
    clip: document.truncated

    function copySelection() {
        document.copy(edit.selectionStart, edit.selectionEnd);
    }

    CardTextDocument {
        id: document

        content: root.content
        heading: root.heading
        font: root.font
        textColor: root.textColor
        accentColor: root.accentColor
        lineHeight: root.lineHeight
        devicePixelRatio: edit.Screen.devicePixelRatio
        maximumLineCount: root.maximumLineCount
        availableWidth: edit.width
        textDocument: edit.textDocument
    }

    // Scrolls sideways only while a formula sticks out of the column.
    Flickable {
        id: sideways

        objectName: "sidewaysScroll"
        width: root.width
        height: root.height
        contentWidth: Math.max(width, edit.contentWidth)
        contentHeight: edit.height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentWidth > width
        clip: interactive

        ScrollIndicator.horizontal: ScrollIndicator {}

        TextEdit {
            id: edit

            width: root.width
            // Only selectable text takes the mouse; a tile's text lets presses
            // through to the tile.
            enabled: root.selectable
            readOnly: true
            selectByMouse: true
            persistentSelection: true
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            text: document.html
            color: root.textColor
            // A light selection keeps the text colour, so formula images (drawn
            // in that colour) stay readable when selected.
            selectionColor: Qt.rgba(root.accentColor.r, root.accentColor.g, root.accentColor.b, 0.3)
            selectedTextColor: root.textColor
            font: root.font

            Keys.onPressed: event => {
                if (event.matches(StandardKey.Copy)) {
                    root.copySelection();
                    event.accepted = true;
                }
            }

            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: eventPoint => contextMenu.show(eventPoint.position)
            }

            TapHandler {
                acceptedDevices: PointerDevice.TouchScreen
                onLongPressed: contextMenu.show(point.position)
            }
        }

        // Takes only presses on references, so presses elsewhere select text or
        // reach what lies beneath (a tile's own tap area).
        MouseArea {
            anchors.fill: edit
            acceptedButtons: Qt.LeftButton
            onPressed: mouse => {
                mouse.accepted = edit.linkAt(mouse.x, mouse.y) !== "";
            }
            onClicked: mouse => {
                const link = edit.linkAt(mouse.x, mouse.y);
                if (link !== "")
                    root.referenceActivated(document.referenceTitle(link));
            }

            // A hand over references; over the rest of a tile's text, the
            // tile's cursor.
            HoverHandler {
                id: hover

                cursorShape: edit.linkAt(hover.point.position.x, hover.point.position.y) !== ""
                             ? Qt.PointingHandCursor : root.selectable ? Qt.IBeamCursor : undefined
            }
        }
    }

    // The menu is made on first use: tiles are many, menus are rare.
    QtObject {
        id: contextMenu

        property Menu menu: null

        function show(position) {
            if (!menu)
                menu = menuComponent.createObject(root);
            menu.popup(edit, position.x, position.y);
        }
    }

    Component {
        id: menuComponent

        AppMenu {
            MenuItem {
                text: qsTranslate("Messages", "Copy")
                enabled: edit.selectionStart !== edit.selectionEnd
                onTriggered: root.copySelection()
            }
            MenuItem {
                text: qsTranslate("Messages", "Select all")
                onTriggered: edit.selectAll()
            }
        }
    }
}
