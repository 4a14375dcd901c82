import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vintrel
import Vintrel.Shell
import Vintrel.Projects

// The projects tab: every project with its number of cards, the pinned ones
// first; a project opens its folder screen.
Page {
    id: root

    readonly property ProjectsController controller: controller
    // Height of what covers the bottom of the page (the home layout's bar).
    property real bottomInset: 0

    ProjectsController {
        id: controller
    }

    header: WAppBar {
        title: qsTranslate("Messages", "Projects") + "(" + controller.projects.count + ")"
        actions: [
            ToolButton {
                objectName: "newProjectButton"
                contentItem: MaterialIcon {
                    name: "add"
                }
                onClicked: {
                    newProjectDialog.text = controller.newProjectName;
                    newProjectDialog.open();
                }
            }
        ]
    }

    ListView {
        id: list

        objectName: "projectList"
        anchors.fill: parent
        model: controller.projects
        footer: Item {
            height: root.bottomInset + 40 // qmllint disable unqualified
        }
        delegate: ItemDelegate {
            id: row

            required property string projectId
            required property string name
            required property int cardCount
            required property bool pinned
            required property int index

            objectName: "projectRow"
            width: ListView.view.width
            height: 44
            leftPadding: 16
            rightPadding: 4
            onClicked: Router.toCardsOfProjectScreen(projectId)

            contentItem: RowLayout {
                spacing: 0

                Label {
                    objectName: "projectName"
                    Layout.fillWidth: true
                    text: row.name + "(" + row.cardCount + ")"
                    font: S.subtitle1
                    color: Theme.text
                    elide: Label.ElideRight
                }
                ToolButton {
                    objectName: "projectDelete"
                    contentItem: MaterialIcon {
                        name: "delete"
                        size: 16
                        color: Theme.disabled
                    }
                    onClicked: Shell.showSimpleDialog(
                                   qsTranslate("Messages", "Remove from project"), row.name,
                                   () => {
                                       controller.deleteProjectById(row.projectId);
                                       Shell.closeDialog();
                                   })
                }
                ToolButton {
                    objectName: "projectPin"
                    contentItem: MaterialIcon {
                        name: "vertical_align_top"
                        size: 20
                        color: row.pinned ? Theme.accent : Theme.disabled
                    }
                    onClicked: controller.togglePin(row.projectId)
                }
                ToolButton {
                    objectName: "projectEdit"
                    contentItem: MaterialIcon {
                        name: "edit"
                        size: 20
                        color: Theme.disabled
                    }
                    onClicked: {
                        controller.startRename(row.projectId);
                        renameDialog.projectId = row.projectId;
                        renameDialog.text = controller.renameText;
                        renameDialog.open();
                    }
                }
            }

            Rectangle {
                visible: row.index > 0
                width: parent.width
                height: 1
                color: Theme.divider
            }
        }

        ScrollIndicator.vertical: ScrollIndicator {}
    }

    TextFieldDialog {
        id: newProjectDialog

        objectName: "newProjectDialog"
        title: qsTranslate("Messages", "New project")
        onTextChanged: controller.newProjectName = text
        onConfirmed: {
            controller.createProject();
            close();
        }
    }

    TextFieldDialog {
        id: renameDialog

        property string projectId

        objectName: "renameProjectDialog"
        onTextChanged: controller.renameText = text
        onConfirmed: text => {
            close();
            controller.updateProjectNameById(projectId, text);
        }
    }
}
