import QtQuick
import Vintrel
import Vintrel.Shell
import Vintrel.CloudSync

// The settings row "Cloud backup" with the backup's state after it ("(failed)"
// in red); it opens the cloud backup screen.
BackupEntryRow {
    id: root

    // The row opened a page over the home layout.
    signal pageOpened()

    objectName: "cloudSyncRow"
    iconName: "cloud_upload"
    text: qsTranslate("Messages", "Cloud backup")
    trailingText: qsTranslate("Messages", status.textKey)
    trailingColor: status.failed ? Theme.error : Theme.text
    onClicked: {
        Router.toCloudSyncScreen();
        root.pageOpened();
    }

    readonly property CloudSyncStatus syncStatus: CloudSyncStatus {
        id: status

        objectName: "cloudSyncStatus"
    }
}
