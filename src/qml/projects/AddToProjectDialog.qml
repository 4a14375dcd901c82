import QtQuick
import Vintrel
import Vintrel.Projects

// "Add to project" for a list of card ids: openFor(ids) shows the projects
// (those already holding a single card greyed); choosing one adds the cards.
ChoiceDialog {
    id: root

    function openFor(cardIds) {
        if (controller.prepare(cardIds))
            open();
    }

    objectName: "addToProjectDialog"
    title: qsTranslate("Messages", "Add to project")
    choices: controller.choices
    onChosen: projectId => controller.choose(projectId)

    AddToProjectController {
        id: controller
    }
}
