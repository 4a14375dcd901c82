import QtQuick
import Vintrel

// A card surface flying from a tile to the card of the page that opens,
// while the page fades in over it.
Rectangle {
    id: root

    readonly property int duration: 300

    signal landed

    function fly(origin, target) {
        x = origin.x;
        y = origin.y;
        width = origin.width;
        height = origin.height;
        toX.to = target.x;
        toY.to = target.y;
        toWidth.to = target.width;
        toHeight.to = target.height;
        opacity = 1;
        visible = true;
        flight.restart();
    }

    visible: false
    radius: Theme.cardRadius
    color: Theme.cardColor

    ParallelAnimation {
        id: flight

        onFinished: {
            root.visible = false;
            root.landed();
        }

        // The page fades in as the surface fades out.
        NumberAnimation {
            target: root
            property: "opacity"
            to: 0
            duration: root.duration
            easing.type: Easing.InCubic
        }
        NumberAnimation {
            id: toX
            target: root
            property: "x"
            duration: root.duration
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            id: toY
            target: root
            property: "y"
            duration: root.duration
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            id: toWidth
            target: root
            property: "width"
            duration: root.duration
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            id: toHeight
            target: root
            property: "height"
            duration: root.duration
            easing.type: Easing.OutCubic
        }
    }
}
