import QtQuick
import Vintrel
import Vintrel.Services

// A small raised card showing only a card's title. A click, or Enter once Tab
// has reached it, activates it.
Item {
    id: root

    required property var keloCard
    readonly property bool large: FeatureToggle.isLargeScreen()
    readonly property real outerVertical: large ? 4 : 2
    readonly property real outerHorizontal: large ? 4 : 0

    signal activated()

    implicitWidth: label.implicitWidth + label.leftPadding + label.rightPadding + 2 * outerHorizontal
    implicitHeight: label.implicitHeight + 2 * outerVertical
    activeFocusOnTab: true
    Keys.onReturnPressed: root.activated()
    Keys.onEnterPressed: root.activated()

    CardSurface {
        anchors.fill: parent
        anchors.topMargin: root.outerVertical
        anchors.bottomMargin: root.outerVertical
        anchors.leftMargin: root.outerHorizontal
        anchors.rightMargin: root.outerHorizontal
        radius: 10

        Text {
            id: label

            width: parent.width
            leftPadding: root.large ? 8 : 4
            topPadding: root.large ? 4 : 0
            rightPadding: root.large ? 8 : 4
            bottomPadding: root.large ? 8 : 4
            text: root.keloCard.title
            font: S.bodyText2
            color: Theme.text
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.ceil(S.bodyText2.pixelSize * 1.6)
            maximumLineCount: 5
            elide: Text.ElideRight
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.activated()
        }

        Rectangle {
            objectName: "focusFrame"
            anchors.fill: parent
            visible: root.activeFocus
            radius: parent.radius
            color: "transparent"
            border.width: 2
            border.color: Theme.accent
        }
    }
}
