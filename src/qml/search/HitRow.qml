import QtQuick
import QtQuick.Controls
import Vintrel

// One hit: a tag with "# " before it, or a card's title over its content,
// the searched text in red.
ItemDelegate {
    id: root

    required property int index
    required property bool isTag
    required property string titleText
    required property string contentText
    required property bool multiLine
    property bool current: false

    signal chosen(int row)

    objectName: isTag ? "tagHitRow" : "cardHitRow"
    highlighted: current
    padding: 0
    topPadding: 6
    bottomPadding: 6
    leftPadding: 16
    rightPadding: 16
    onClicked: chosen(index)

    contentItem: Column {
        spacing: 2

        Text {
            objectName: "hitTitle"
            width: parent.width
            text: root.titleText
            textFormat: Text.StyledText
            font: S.bold(S.bodyText2)
            color: Theme.text
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Text {
            objectName: "hitContent"
            visible: root.contentText.length > 0
            width: parent.width
            text: root.contentText
            textFormat: Text.StyledText
            font: S.bodyText2
            color: Theme.subtleText
            wrapMode: root.multiLine ? Text.Wrap : Text.NoWrap
            elide: root.multiLine ? Text.ElideNone : Text.ElideRight
            maximumLineCount: root.multiLine ? 1000000 : 1
        }
    }

    Rectangle {
        visible: root.index > 0
        width: parent.width
        height: 1
        color: Theme.divider
    }
}
