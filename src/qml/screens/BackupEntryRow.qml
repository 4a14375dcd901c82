import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vintrel

// A settings row of the backup entries: an icon, the label and, when there
// is one, a subtitle below the label.
ItemDelegate {
    id: root

    property string iconName
    property string subtitle
    // Shown after the label, in its own colour.
    property string trailingText
    property color trailingColor: Theme.text

    width: parent ? parent.width : implicitWidth
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12

    contentItem: RowLayout {
        spacing: 24

        MaterialIcon {
            name: root.iconName
            color: root.enabled ? Theme.subtleText : Theme.disabled
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                Layout.fillWidth: true
                text: root.text + (root.trailingText ? " <font color=\"" + root.trailingColor + "\">"
                                                       + root.trailingText + "</font>" : "")
                textFormat: Text.StyledText
                font: S.subtitle1
                color: root.enabled ? Theme.text : Theme.disabled
                elide: Text.ElideRight
            }

            Text {
                Layout.fillWidth: true
                visible: root.subtitle !== ""
                text: root.subtitle
                font: S.caption
                color: Theme.subtleText
                wrapMode: Text.Wrap
            }
        }
    }
}
