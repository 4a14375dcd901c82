import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material.impl
import Vintrel
import Vintrel.Lists

// The menu button of a card list: the sort modes (the current one marked),
// then the "Only Title" switch and, where offered, "Include References".
EditorButton {
    id: root

    required property CardListSorterController controller
    property bool offerRandom: false
    property bool offerIncludeReferences: false
    readonly property alias menu: menu

    objectName: "sortMenuButton"
    iconName: "more_vert"
    onClicked: menu.open()

    AppMenu {
        id: menu

        objectName: "sortMenu"
        y: root.height

        Repeater {
            model: root.controller.sortMenuEntries(root.offerRandom)

            MenuItem {
                required property var modelData

                objectName: "sortMode" + modelData.mode
                height: 48
                text: qsTranslate("Messages", modelData.text)
                checkable: true
                // The menu makes its items in this file's context, which the
                // linter of Qt 6.4 cannot see.
                checked: root.controller.sortMode === modelData.mode // qmllint disable unqualified
                onTriggered: root.controller.sortMode = modelData.mode // qmllint disable unqualified
            }
        }

        MenuSeparator {}

        SwitchRow {
            objectName: "onlyTitleRow"
            text: qsTranslate("Messages", "Only Title")
            checked: !root.controller.detailMode
            onToggled: value => root.controller.detailMode = !value
        }

        SwitchRow {
            objectName: "includeReferencesRow"
            visible: root.offerIncludeReferences
            height: visible ? 48 : 0
            text: qsTranslate("Messages", "Include References")
            checked: root.controller.includeReferences
            onToggled: value => root.controller.includeReferences = value
        }
    }

    // A row of the menu that is not chosen: a text and a switch.
    component SwitchRow: Item {
        id: row

        property alias text: label.text
        property bool checked

        signal toggled(bool value)

        implicitWidth: label.implicitWidth + toggle.implicitWidth + 32
        height: 48

        Label {
            id: label

            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            font: S.bodyText2
            color: Theme.text
        }

        Switch {
            id: toggle

            objectName: "switch"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            checked: row.checked
            onToggled: row.toggled(checked)

            PlainShadow {
                surface: (toggle.indicator as SwitchIndicator).handle
                radius: 10
            }
        }
    }
}
