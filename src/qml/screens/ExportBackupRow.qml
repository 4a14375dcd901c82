import QtQuick
import Vintrel
import Vintrel.Services
import Vintrel.Backup

// The settings row "Export backup": the database file saved through the save
// dialog (desktops) or handed to the share sheet (phones), "Exporting" shown
// while the copy is made.
SettingsRow {
    id: root

    objectName: "exportBackupRow"
    iconName: "save_alt"
    title: qsTranslate("Messages", "Export backup")
    subtitle: FeatureToggle.isMobile() ? qsTranslate("Messages", "Restore by share backup file to vintrel") : ""
    enabled: !exporter.busy
    onClicked: exporter.exportBackup()

    readonly property BackupExportController controller: BackupExportController {
        id: exporter

        objectName: "backupExportController"
    }

    BusyDialog {
        objectName: "exportBackupBusy"
        title: qsTranslate("Messages", "Exporting")
        busy: exporter.busy
    }
}
