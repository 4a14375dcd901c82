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

    readonly property ProjectsController controller: projectsController
    // Height of what covers the bottom of the page (the home layout's bar).
    property real coveredBottom: 0

    ProjectsController {
        id: projectsController
    }

    header: WAppBar {
        title: qsTranslate("Messages", "Projects") + "(" + projectsController.projects.count + ")"
        actions: [
            ToolButton {
                objectName: "newProjectButton"
                contentItem: MaterialIcon {
                    name: "add"
                }
                onClicked: {
                    newProjectDialog.text = projectsController.newProjectName;
                    newProjectDialog.open();
                }
            }
        ]
    }

    ListView {
        id: list

        objectName: "projectList"
        anchors.fill: parent
        model: projectsController.projects
        footer: Item {
            height: root.coveredBottom + 40 // qmllint disable unqualified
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
            padding: 0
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
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    contentItem: MaterialIcon {
                        name: "delete"
                        size: 16
                        color: Theme.disabled
                    }
                    onClicked: Shell.showSimpleDialog(
                                   qsTranslate("Messages", "Remove from project"), row.name,
                                   () => {
                                       root.controller.deleteProjectById(row.projectId);
                                       Shell.closeDialog();
                                   })
                }
                ToolButton {
                    objectName: "projectPin"
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    contentItem: MaterialIcon {
                        name: "vertical_align_top"
                        size: 20
                        color: row.pinned ? Theme.accent : Theme.disabled
                    }
                    // The view makes its delegates in this file's context; Qt
                    // 6.4's linter cannot see that.
                    onClicked: root.controller.togglePin(row.projectId) // qmllint disable unqualified
                }
                ToolButton {
                    objectName: "projectEdit"
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    contentItem: MaterialIcon {
                        name: "edit"
                        size: 20
                        color: Theme.disabled
                    }
                    onClicked: {
                        root.controller.startRename(row.projectId); // qmllint disable unqualified
                        renameDialog.projectId = row.projectId;
                        renameDialog.text = root.controller.renameText;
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
        onTextChanged: projectsController.newProjectName = text
        onConfirmed: {
            projectsController.createProject();
            close();
        }
    }

    TextFieldDialog {
        id: renameDialog

        property string projectId

        objectName: "renameProjectDialog"
        onTextChanged: projectsController.renameText = text
        onConfirmed: text => {
            close();
            projectsController.updateProjectNameById(projectId, text);
        }
    }
}
