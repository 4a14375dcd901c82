import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vintrel

// A dialog with a title and a spinning indicator while work runs; neither a
// tap outside nor Esc closes it: it is open exactly while busy is true.
Dialog {
    id: root

    property bool busy: false

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    Overlay.modal: Scrim {}
    closePolicy: Popup.NoAutoClose
    visible: busy

    contentItem: RowLayout {
        spacing: 24

        BusyIndicator {
            running: root.busy
        }

        Label {
            Layout.fillWidth: true
            text: root.title
            font: S.subtitle1
            color: Theme.text
        }
    }

    header: Item {}

    PlainShadow {
        surface: root.background
        elevation: 6
        radius: 2
    }
}
