import QtQuick
import QtQuick.Controls
import Vintrel

// One suggestion: a dense row with one line of text, cut with an ellipsis.
ItemDelegate {
    id: root

    objectName: "suggestionRow"
    focusPolicy: Qt.NoFocus
    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: 40
    leftPadding: 16
    rightPadding: 16

    contentItem: Text {
        text: root.text
        font: S.subtitle1
        color: Theme.text
        elide: Text.ElideRight
        maximumLineCount: 1
        verticalAlignment: Text.AlignVCenter
    }
}
