import QtQuick
import Vintrel
import Vintrel.Lists

// The button left of the sort menu: in a list's own order a refresh button
// (when the screen gives a refresh action) or nothing; in a sorted list the
// direction button, in the accent colour while the smallest key comes first.
Item {
    id: root

    required property CardListSorterController controller
    // A function taking no arguments, or null for no refresh button.
    property var refresh: null

    function runRefresh(action) {
        action();
    }

    implicitWidth: button.visible ? button.implicitWidth : 0
    implicitHeight: button.implicitHeight

    EditorButton {
        id: button

        objectName: root.controller.sorted ? "sortDirectionButton" : "refreshButton"
        visible: root.controller.sorted || root.refresh !== null
        iconName: root.controller.sorted ? "sort" : "refresh"
        iconColor: root.controller.sorted && root.controller.ascending ? Theme.accent : Theme.text
        onClicked: {
            if (root.controller.sorted)
                root.controller.ascending = !root.controller.ascending;
            else
                root.runRefresh(root.refresh);
        }
    }
}
