import QtQuick
import Vintrel
import Vintrel.Shell
import Vintrel.CloudSync

// The settings row "Cloud backup" with the backup's state after it ("(failed)"
// in red); it opens the cloud backup screen.
SettingsRow {
    id: root

    // The row opened a page over the home layout.
    signal pageOpened()

    objectName: "cloudSyncRow"
    iconName: "cloud_upload"
    title: qsTranslate("Messages", "Cloud backup")
    status: qsTranslate("Messages", backupStatus.textKey)
    statusColor: backupStatus.failed ? Theme.error : Theme.text
    onClicked: {
        Router.toCloudSyncScreen();
        root.pageOpened();
    }

    readonly property CloudSyncStatus syncStatus: CloudSyncStatus {
        id: backupStatus

        objectName: "cloudSyncStatus"
    }
}
