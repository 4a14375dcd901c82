import QtQuick
import Vintrel
import Vintrel.Backup

// The settings row "Export as Markdown files": every card as a Markdown file
// in one ZIP archive, saved (desktops) or shared (phones); "Exporting" shown
// while the archive is packed.
SettingsRow {
    id: root

    objectName: "exportMarkdownRow"
    iconName: "description"
    title: qsTranslate("Messages", "Export as Markdown files")
    enabled: !exporter.busy
    onClicked: exporter.exportMarkdown()

    readonly property MarkdownExportController controller: MarkdownExportController {
        id: exporter

        objectName: "markdownExportController"
    }

    BusyDialog {
        objectName: "exportMarkdownBusy"
        title: qsTranslate("Messages", "Exporting")
        busy: exporter.busy
    }
}
