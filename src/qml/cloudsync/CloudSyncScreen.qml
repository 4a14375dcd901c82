import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Layouts
import Vintrel
import Vintrel.Shell
import Vintrel.CloudSync

// The cloud backup: the switch, the WebDAV server form, the button that
// saves and tests it (its label tells the state), and the restore of a copy
// from the server.
RoutePage {
    id: root

    readonly property CloudSyncController sync: controller as CloudSyncController

    objectName: "cloudSyncScreen"

    background: Rectangle {
        color: Theme.background
    }

    header: WAppBar {
        title: qsTranslate("Messages", "Cloud backup")
    }

    Connections {
        target: root.sync

        function onUnfocusRequested() {
            root.forceActiveFocus();
        }

        function onBackupsListed() {
            restoreDialog.open();
        }

        function onRestored() {
            Router.back();
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: form.implicitHeight + 32
        clip: true

        ColumnLayout {
            id: form

            x: 16
            y: 8
            width: parent.width - 32
            spacing: 8

            RowLayout {
                Layout.fillWidth: true

                Label {
                    Layout.fillWidth: true
                    text: qsTranslate("Messages", "Enable")
                    font: S.subtitle1
                    color: Theme.text
                }

                Switch {
                    id: enableSwitch

                    objectName: "syncEnableSwitch"
                    checked: root.sync.enabled
                    onToggled: root.sync.enabled = checked

                    PlainShadow {
                        surface: (enableSwitch.indicator as SwitchIndicator).handle
                        radius: 10
                    }
                }
            }

            CloudSyncField {
                objectName: "hostField"
                label: qsTranslate("Messages", "WebDAV host")
                note: qsTranslate("Messages", "Leave empty for Nutstore")
                suffix: "/vintrel"
                text: root.sync.host
                enabled: root.sync.enabled
                onEdited: value => root.sync.host = value
            }

            CloudSyncField {
                objectName: "accountField"
                label: qsTranslate("Messages", "WebDAV account")
                error: root.sync.accountError ? qsTranslate("Messages", root.sync.accountError) : ""
                text: root.sync.account
                enabled: root.sync.enabled
                onEdited: value => root.sync.account = value
            }

            CloudSyncField {
                objectName: "passwordField"
                label: qsTranslate("Messages", "WebDAV password")
                error: root.sync.passwordError ? qsTranslate("Messages", root.sync.passwordError) : ""
                note: root.sync.passwordSessionOnly
                      ? qsTranslate("Messages", "No keychain is available: the password is kept only until vintrel closes")
                      : ""
                password: true
                text: root.sync.password
                enabled: root.sync.enabled
                onEdited: value => root.sync.password = value
            }

            Label {
                objectName: "nutstoreHint"
                Layout.fillWidth: true
                text: qsTranslate("Messages", "Nutstore requires generated webdav password")
                font: S.bodyText2
                color: Theme.accent
                wrapMode: Text.Wrap

                TapHandler {
                    onTapped: root.sync.openHint()
                }

                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
            }

            Button {
                id: syncActionButton

                objectName: "syncActionButton"
                Layout.fillWidth: true
                text: qsTranslate("Messages", root.sync.actionKey)
                enabled: root.sync.actionEnabled
                highlighted: true
                Material.accent: root.sync.failed ? Theme.error : Theme.primarySwatch
                onClicked: root.sync.saveAndConnect()

                PlainShadow {
                    surface: syncActionButton.background
                    raised: syncActionButton.enabled
                    radius: 2
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 8
                height: 1
                color: Theme.divider
            }

            ItemDelegate {
                objectName: "restoreBackupRow"
                Layout.fillWidth: true
                Layout.leftMargin: -16
                Layout.rightMargin: -16
                leftPadding: 16
                text: qsTranslate("Messages", "Restore backup")
                font: S.subtitle1
                enabled: !root.sync.restoring
                onClicked: root.sync.listBackups()
            }
        }
    }

    RestoreBackupDialog {
        id: restoreDialog

        objectName: "restoreBackupDialog"
        files: root.sync.backups
        onChosen: row => root.sync.restoreBackup(row)
    }

    BusyDialog {
        objectName: "restoringBusy"
        title: qsTranslate("Messages", "Restoring")
        busy: root.sync.restoring
    }
}
