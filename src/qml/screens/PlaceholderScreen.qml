import QtQuick
import QtQuick.Controls
import Vintrel

// Stands in for a screen that is not there yet: its title, in the bar and in
// the middle of the page.
RoutePage {
    id: root

    header: WAppBar {
        title: qsTranslate("Messages", root.routeTitle)
    }

    Label {
        anchors.centerIn: parent
        text: qsTranslate("Messages", root.routeTitle)
        font: S.headline5
        color: Theme.subtleText
    }
}
