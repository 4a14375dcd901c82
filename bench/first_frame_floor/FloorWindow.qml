import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

ApplicationWindow {
    width: 400
    height: 800

    ListView {
        anchors.fill: parent
        model: 20
        delegate: Pane {
            id: row

            required property int index

            width: ListView.view.width
            height: 120
            Material.elevation: 2

            Column {
                Label {
                    text: "Card " + row.index
                    font.bold: true
                    font.pixelSize: 18
                }
                Label {
                    text: "A line of the card's content, with a few words."
                }
            }
        }
    }

    RoundButton {
        x: 176
        y: 700
        text: "+"
    }
}
