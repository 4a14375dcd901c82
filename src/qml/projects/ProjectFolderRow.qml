import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vintrel
import Vintrel.Shell

// One row of a project's folder screen, drawn as its part of the folder's
// raised panel: the folder's header, one of its cards, or the hint of an
// empty folder. Dragging starts at the handle on desktops and by a long
// press elsewhere; the screen follows the pointer from there.
Item {
    id: root

    required property int index
    required property string kind
    required property string folderId
    required property string cardId
    required property string title
    required property string text
    required property int cardCount
    required property bool expanded
    required property bool lastInFolder
    // Whether a drag starts at the handle (desktops) or by a long press.
    property bool withHandle: true

    readonly property bool isFolder: kind === "folder"
    readonly property real gap: isFolder ? 8 : 0

    // The pointer, in this row's coordinates, when a drag starts, moves and ends.
    signal dragStarted(int row, point position)
    signal dragMoved(point position)
    signal dragEnded(point position)
    signal toggled(string folderId, bool expanded)
    signal removeFolder(string folderId)
    signal editFolder(string folderId)
    signal removeCard(string cardId)
    signal moveCard(string cardId, string folderId)

    implicitHeight: gap + (isFolder ? header.implicitHeight + 16 : kind === "card" ? 60 : 44)
                    + (lastInFolder ? 4 : 0)

    Rectangle {
        id: panel

        x: 8
        y: root.gap
        width: root.width - 16
        height: root.height - root.gap
        color: Theme.cardColor
        border.color: Theme.divider
        radius: root.isFolder || root.lastInFolder ? 4 : 0

        // Square corners where the panel goes on into the next or last row.
        Rectangle {
            visible: !root.lastInFolder
            x: 1
            y: parent.height / 2
            width: parent.width - 2
            height: parent.height / 2
            color: Theme.cardColor
        }
        Rectangle {
            visible: !root.isFolder
            x: 1
            width: parent.width - 2
            height: parent.height / 2
            color: Theme.cardColor
        }
    }

    // A long press starts the drag, a tap opens; on desktops the tap only.
    MouseArea {
        id: press

        anchors.fill: panel
        pressAndHoldInterval: 400
        preventStealing: dragging
        property bool dragging: false

        onClicked: {
            if (root.isFolder)
                root.toggled(root.folderId, !root.expanded);
            else if (root.kind === "card")
                Router.toCardViewScreenByTitle(root.title);
        }
        onPressAndHold: mouse => {
            if (root.withHandle || root.kind === "empty")
                return;
            dragging = true;
            root.dragStarted(root.index, mapToItem(root, mouse.x, mouse.y));
        }
        onPositionChanged: mouse => {
            if (dragging)
                root.dragMoved(mapToItem(root, mouse.x, mouse.y));
        }
        onReleased: mouse => {
            if (dragging) {
                dragging = false;
                root.dragEnded(mapToItem(root, mouse.x, mouse.y));
            }
        }
        onCanceled: dragging = false
    }

    RowLayout {
        id: header

        visible: root.isFolder
        x: panel.x + 16
        y: panel.y + 8
        width: panel.width - 20
        spacing: 0

        Column {
            Layout.fillWidth: true
            spacing: 2

            Label {
                objectName: "folderTitle"
                width: parent.width
                text: root.title + "(" + root.cardCount + ")"
                font: S.subtitle2
                color: Theme.text
                elide: Label.ElideRight
            }
            Label {
                visible: root.text.length > 0
                width: parent.width
                text: root.text
                font: S.caption
                color: Theme.subtleText
                elide: Label.ElideRight
            }
        }
        RowButton {
            objectName: "folderDelete"
            iconName: "delete"
            onClicked: root.removeFolder(root.folderId)
        }
        RowButton {
            objectName: "folderEdit"
            iconName: "edit"
            onClicked: root.editFolder(root.folderId)
        }
        RowButton {
            objectName: "folderExpand"
            iconName: root.expanded ? "expand_less" : "expand_more"
            iconSize: 24
            onClicked: root.toggled(root.folderId, !root.expanded)
        }
        DragHandle {
            id: folderHandle

            objectName: "folderHandle"
            visible: root.withHandle
            onStarted: position => root.dragStarted(root.index, folderHandle.mapToItem(root, position))
            onMoved: position => root.dragMoved(folderHandle.mapToItem(root, position))
            onEnded: position => root.dragEnded(folderHandle.mapToItem(root, position))
            Layout.alignment: Qt.AlignTop
            iconSize: 20
        }
    }

    RowLayout {
        visible: root.kind === "card"
        x: panel.x + 16
        y: panel.y
        width: panel.width - 20
        height: panel.height
        spacing: 0

        Column {
            Layout.fillWidth: true
            spacing: 2

            Label {
                objectName: "cardTitle"
                width: parent.width
                text: root.title
                font: S.bodyText1
                color: Theme.text
                elide: Label.ElideRight
            }
            Label {
                width: parent.width
                text: root.text
                font: S.caption
                color: Theme.subtleText
                elide: Label.ElideRight
                maximumLineCount: 1
            }
        }
        RowButton {
            objectName: "cardRemove"
            iconName: "remove_circle_outline"
            onClicked: root.removeCard(root.cardId)
        }
        RowButton {
            objectName: "cardMove"
            iconName: "drive_file_move"
            onClicked: root.moveCard(root.cardId, root.folderId)
        }
        DragHandle {
            id: cardHandle

            objectName: "cardHandle"
            visible: root.withHandle
            onStarted: position => root.dragStarted(root.index, cardHandle.mapToItem(root, position))
            onMoved: position => root.dragMoved(cardHandle.mapToItem(root, position))
            onEnded: position => root.dragEnded(cardHandle.mapToItem(root, position))
            Layout.alignment: Qt.AlignVCenter
            iconSize: 18
        }
    }

    Row {
        visible: root.kind === "empty"
        x: panel.x + 16
        y: panel.y + (panel.height - height) / 2
        spacing: 0

        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTranslate("Messages", "Add cards to the project by ")
            font: S.bodyText2
            color: Theme.disabled
        }
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "playlist_add"
            size: 20
            color: Theme.disabled
        }
    }

    // A divider above each card row.
    Rectangle {
        visible: root.kind !== "folder"
        x: panel.x + 1
        y: panel.y
        width: panel.width - 2
        height: 1
        color: Theme.divider
    }

    component RowButton: ToolButton {
        id: button

        property string iconName
        property real iconSize: 18

        Layout.preferredWidth: 32
        Layout.preferredHeight: 32
        padding: 0
        contentItem: MaterialIcon {
            name: button.iconName
            size: button.iconSize
            color: Theme.disabled
        }
    }

    // A handle reporting presses, moves and releases in its own coordinates.
    component DragHandle: MaterialIcon {
        id: handle

        property real iconSize: 18

        signal started(point position)
        signal moved(point position)
        signal ended(point position)

        name: "menu"
        size: iconSize
        color: Theme.disabled
        leftMargin: 4
        rightMargin: 4

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.OpenHandCursor
            preventStealing: true
            onPressed: mouse => handle.started(Qt.point(mouse.x, mouse.y))
            onPositionChanged: mouse => handle.moved(Qt.point(mouse.x, mouse.y))
            onReleased: mouse => handle.ended(Qt.point(mouse.x, mouse.y))
        }
    }
}
