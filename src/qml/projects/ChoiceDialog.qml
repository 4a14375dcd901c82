import QtQuick
import QtQuick.Controls
import Vintrel
import Vintrel.Projects

// A dialog listing options, each over a thin divider; disabled ones are
// greyed and cannot be chosen. Choosing one closes the dialog.
Dialog {
    id: root

    property ChoiceListModel choices

    signal chosen(string choiceId)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, 400) : 400
    height: parent ? Math.min(implicitHeight, parent.height - 96) : implicitHeight
    modal: true
    Overlay.modal: Scrim {}
    padding: 0
    topPadding: 8
    bottomPadding: 8

    ListView {
        objectName: "choiceList"
        implicitHeight: contentHeight
        anchors.fill: parent
        clip: true
        model: root.choices
        delegate: ItemDelegate {
            id: option

            required property string choiceId
            required property string label
            required property bool choiceEnabled

            objectName: "choice"
            width: ListView.view.width
            enabled: choiceEnabled
            leftPadding: 24
            rightPadding: 24
            contentItem: Label {
                text: option.label
                font: S.subtitle1
                color: option.choiceEnabled ? Theme.text : Theme.disabled
                elide: Label.ElideRight
            }
            // The view makes its delegates in this file's context; Qt 6.4's
            // linter cannot see that.
            onClicked: {
                root.close(); // qmllint disable unqualified
                root.chosen(choiceId); // qmllint disable unqualified
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.divider
            }
        }
    }

    PlainShadow {
        surface: root.background
        elevation: 6
        radius: 2
    }
}
