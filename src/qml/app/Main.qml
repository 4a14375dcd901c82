import QtQuick
import QtQuick.Controls

ApplicationWindow {
    title: "Vintrel"
    visible: false

    Label {
        anchors.centerIn: parent
        text: "Vintrel"
    }
}
