import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vintrel
import Vintrel.MarkdownImport

// The settings row that imports a folder of Markdown notes: an icon and the
// label, and while an import runs its progress below them.
ItemDelegate {
    id: root

    objectName: "importMarkdownRow"
    enabled: !importer.running
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12
    text: qsTranslate("Messages", "Import Markdown folder")
    onClicked: importer.chooseFolder()

    readonly property MarkdownImportController controller: MarkdownImportController {
        id: importer

        objectName: "markdownImportController"
    }

    contentItem: ColumnLayout {
        spacing: 8

        RowLayout {
            spacing: 24

            MaterialIcon {
                name: "drive_folder_upload"
                color: importer.running ? Theme.disabled : Theme.subtleText
            }

            Text {
                Layout.fillWidth: true
                text: root.text
                font: S.subtitle1
                color: importer.running ? Theme.disabled : Theme.text
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
        }

        Text {
            objectName: "importMarkdownProgressText"
            visible: importer.running
            Layout.fillWidth: true
            Layout.leftMargin: 48
            text: importer.progressText
            font: S.caption
            color: Theme.subtleText
        }

        ProgressBar {
            visible: importer.running
            Layout.fillWidth: true
            Layout.leftMargin: 48
            indeterminate: importer.progress < 0
            value: Math.max(importer.progress, 0)
        }
    }
}
