import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vintrel

// A field of the cloud backup form: the label above, the input (with a
// suffix after it), then the error or the note below.
ColumnLayout {
    id: root

    property string label
    property string note
    property string error
    property string suffix
    property string text
    property bool password: false

    // The user changed the text.
    signal edited(string value)

    Layout.fillWidth: true
    spacing: 2

    Label {
        text: root.label
        font: S.bodyText2
        color: root.error ? Theme.error : Theme.subtleText
    }

    RowLayout {
        Layout.fillWidth: true

        TextField {
            objectName: root.objectName + "Input"
            Layout.fillWidth: true
            text: root.text
            font.pixelSize: 14
            enabled: root.enabled
            echoMode: root.password ? TextInput.Password : TextInput.Normal
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            onTextEdited: root.edited(text)
        }

        Label {
            visible: root.suffix !== ""
            text: root.suffix
            font: S.bodyText2
            color: Theme.subtleText
        }
    }

    Label {
        Layout.fillWidth: true
        visible: text !== ""
        text: root.error || root.note
        font: S.caption
        color: root.error ? Theme.error : Theme.subtleText
        wrapMode: Text.Wrap
    }
}
