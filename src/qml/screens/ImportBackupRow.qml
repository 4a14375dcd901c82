import QtQuick
import Vintrel
import Vintrel.Services
import Vintrel.Backup

// The desktops' settings row "Import backup": a backup file picked in the
// open dialog replaces the notes when it is valid; "Restoring" is shown while
// it is checked and copied in.
SettingsRow {
    id: root

    objectName: "importBackupRow"
    visible: FeatureToggle.isDesktop()
    height: visible ? implicitHeight : 0
    iconName: "settings_backup_restore"
    title: qsTranslate("Messages", "Import backup")
    enabled: !importer.busy
    onClicked: importer.importBackup()

    readonly property BackupImportController controller: BackupImportController {
        id: importer

        objectName: "backupImportController"
    }

    BusyDialog {
        objectName: "importBackupBusy"
        title: qsTranslate("Messages", "Restoring")
        busy: importer.busy
    }
}
