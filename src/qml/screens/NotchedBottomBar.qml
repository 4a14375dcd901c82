pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vintrel

// The bottom bar of the home layout: four tab icons, two on each side of a
// round notch in the middle where the add button sits, and rounded outer
// corners.
Item {
    id: root

    property int currentIndex: 0
    property var icons: ["home", "grain", "tag", "folder_open"]
    // Radius of the button sitting in the notch, and the gap around it.
    property real buttonRadius: 28
    property real notchMargin: 4
    readonly property real notchRadius: buttonRadius + notchMargin

    signal tabClicked(int index)

    implicitHeight: 56

    // Drawn with room above the bar for its shadow.
    Canvas {
        id: shape

        readonly property real shadowRoom: 8
        property color fill: Theme.primary

        anchors.fill: parent
        anchors.topMargin: -shadowRoom
        onFillChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            const context = getContext("2d");
            const w = width, h = height - shadowRoom, corner = 32;
            const r = root.notchRadius, cx = w / 2;
            // Where the notch leaves the top edge, and how it eases into the circle.
            const shoulder = 14, angle = Math.PI / 6;
            const startX = cx - r * Math.cos(angle), startY = r * Math.sin(angle);
            const tx = Math.sin(angle) * 8, ty = Math.cos(angle) * 8;
            context.reset();
            context.translate(0, shadowRoom);
            context.fillStyle = fill;
            context.shadowColor = Qt.rgba(0, 0, 0, Theme.dark ? 0.5 : 0.2);
            context.shadowBlur = 6;
            context.shadowOffsetY = -1;
            context.beginPath();
            context.moveTo(0, h);
            context.lineTo(0, corner);
            context.arcTo(0, 0, corner, 0, corner);
            context.lineTo(cx - r - shoulder, 0);
            context.bezierCurveTo(cx - r - 2, 0, startX - tx, startY - ty, startX, startY);
            context.arc(cx, 0, r, Math.PI - angle, angle, true);
            context.bezierCurveTo(2 * cx - startX + tx, startY - ty, cx + r + 2, 0,
                                  cx + r + shoulder, 0);
            context.lineTo(w - corner, 0);
            context.arcTo(w, 0, w, corner, corner);
            context.lineTo(w, h);
            context.closePath();
            context.fill();
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Repeater {
            model: root.icons

            ToolButton {
                id: tab

                required property int index
                required property string modelData

                objectName: "tab" + index
                Layout.fillWidth: true
                Layout.fillHeight: true
                // The middle of the bar belongs to the notch.
                Layout.rightMargin: index === 1 ? root.notchRadius : 0
                Layout.leftMargin: index === 2 ? root.notchRadius : 0
                contentItem: MaterialIcon {
                    name: tab.modelData
                    size: 24
                    color: root.currentIndex === tab.index ? Theme.accent : Theme.subtleText
                }
                onClicked: root.tabClicked(index)
            }
        }
    }
}
