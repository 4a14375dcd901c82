import QtQuick
import QtQuick.Controls
import Vintrel
import Vintrel.Services
import Vintrel.Projects

// The page of "/cards_of_project": the project's folders as panels that open
// and close, with their cards. Folders and cards are dragged into a new
// order; a card dropped on another card takes its place, dropped on a
// folder's header goes first into that folder; dropped outside the list
// nothing changes.
RoutePage {
    id: root

    readonly property CardsOfProjectController project: controller as CardsOfProjectController
    // The row being dragged (-1: none) and the row under the pointer.
    property int dragRow: -1
    property int dropRow: -1
    property string dragTitle
    property bool dragIsFolder: false
    property point dragPoint

    function startDrag(row, title, isFolder, position) {
        dragRow = row;
        dragTitle = title;
        dragIsFolder = isFolder;
        moveDrag(position);
    }

    function moveDrag(position) {
        dragPoint = position;
        const inList = list.mapFromItem(root.contentItem, position.x, position.y);
        dropRow = inList.x < 0 || inList.x > list.width || inList.y < 0 || inList.y > list.height
                ? -1 : list.indexAt(inList.x, inList.y + list.contentY);
    }

    function endDrag(position) {
        moveDrag(position);
        const from = dragRow;
        const to = dropRow;
        dragRow = -1;
        dropRow = -1;
        if (from >= 0 && to >= 0)
            root.project.dropRow(from, to);
    }

    background: Rectangle {
        color: Theme.background
    }

    header: WAppBar {
        title: root.project.projectName + "(" + root.project.cardCount + ")"
        actions: [
            ToolButton {
                objectName: "copyMarkdownButton"
                contentItem: MaterialIcon {
                    name: "content_copy"
                    size: 20
                    color: Theme.disabled
                }
                onClicked: root.project.copyAsMarkdown()
            },
            ToolButton {
                objectName: "addFolderButton"
                contentItem: MaterialIcon {
                    name: "create_new_folder"
                    color: Theme.disabled
                }
                onClicked: {
                    addFolderDialog.name = root.project.newFolderTitle;
                    addFolderDialog.description = root.project.newFolderDescription;
                    addFolderDialog.open();
                }
            }
        ]
    }

    ListView {
        id: list

        objectName: "folderList"
        anchors.fill: parent
        model: root.project.rows
        interactive: root.dragRow < 0
        footer: Item {
            height: 40
        }
        delegate: ProjectFolderRow {
            id: row

            width: ListView.view.width
            withHandle: FeatureToggle.isDesktop()
            // The view makes its delegates in this file's context; Qt 6.4's
            // linter cannot see that.
            opacity: root.dragRow === row.index ? 0.4 : 1 // qmllint disable unqualified
            onDragStarted: (index, position) => root.startDrag(index, row.title, row.isFolder,
                                                               row.mapToItem(root.contentItem, position))
            onDragMoved: position => root.moveDrag(row.mapToItem(root.contentItem, position))
            onDragEnded: position => root.endDrag(row.mapToItem(root.contentItem, position))
            onToggled: (folderId, expanded) => root.project.setFolderExpansion(folderId, expanded)
            onRemoveFolder: folderId => root.project.requestRemoveFolder(folderId)
            onEditFolder: folderId => {
                root.project.startEditFolder(folderId);
                editFolderDialog.folderId = folderId;
                editFolderDialog.name = root.project.editTitle;
                editFolderDialog.description = root.project.editDescription;
                editFolderDialog.open();
            }
            onRemoveCard: cardId => root.project.requestRemoveCard(cardId)
            onMoveCard: (cardId, folderId) => {
                root.project.prepareMove(folderId);
                moveDialog.cardId = cardId;
                moveDialog.sourceFolderId = folderId;
                moveDialog.open();
            }
        }

        ScrollIndicator.vertical: ScrollIndicator {}
    }

    // Where the dragged row would land: a line over the row under the
    // pointer, as high as a folder's place when a folder is dragged.
    Rectangle {
        readonly property Item target: root.dropRow >= 0 ? list.itemAtIndex(root.dropRow) : null
        readonly property bool folderDragged: root.dragIsFolder

        objectName: "dropMarker"
        visible: target !== null && root.dragRow >= 0
        x: 8
        y: target ? target.mapToItem(root.contentItem, 0, 0).y : 0
        width: list.width - 16
        height: folderDragged ? 68 : 3
        radius: 4
        color: folderDragged ? "transparent" : Theme.accent
        border.color: Theme.accent
        border.width: folderDragged ? 2 : 0
    }

    // The dragged row's title under the pointer.
    Label {
        objectName: "dragProxy"
        visible: root.dragRow >= 0
        x: root.dragPoint.x + 12
        y: root.dragPoint.y - height / 2
        padding: 8
        text: root.dragTitle
        font: S.subtitle2
        color: Theme.text
        background: CardSurface {
            radius: 4
            elevation: 4
        }
    }

    // Scrolls the list while a drag stays near its top or bottom edge.
    Timer {
        interval: 16
        repeat: true
        running: root.dragRow >= 0
        onTriggered: {
            const y = list.mapFromItem(root.contentItem, root.dragPoint.x, root.dragPoint.y).y;
            const step = y < 40 ? -12 : y > list.height - 40 ? 12 : 0;
            if (step === 0)
                return;
            list.contentY = Math.max(list.originY, Math.min(list.contentY + step,
                                                             list.originY + list.contentHeight - list.height));
            root.moveDrag(root.dragPoint);
        }
    }

    FolderFormDialog {
        id: addFolderDialog

        objectName: "addFolderDialog"
        title: qsTranslate("Messages", "Add folder")
        onConfirmed: {
            root.project.newFolderTitle = name;
            root.project.newFolderDescription = description;
            root.project.addNewFolder();
        }
    }

    FolderFormDialog {
        id: editFolderDialog

        property string folderId

        objectName: "editFolderDialog"
        title: root.project.editFolderTitle
        onConfirmed: {
            root.project.editTitle = name;
            root.project.editDescription = description;
            root.project.editFolder(folderId);
        }
    }

    ChoiceDialog {
        id: moveDialog

        property string cardId
        property string sourceFolderId

        objectName: "moveToFolderDialog"
        title: qsTranslate("Messages", "Move to folder")
        choices: root.project.moveChoices
        onChosen: folderId => root.project.moveCardToFolder(cardId, sourceFolderId, folderId)
    }
}
