import QtQuick
import QtQuick.Controls
import Vintrel
import Vintrel.Services
import Vintrel.Settings
import Vintrel.Shell

// The side panel of the home page with the settings: display preferences,
// backups, the user guide, the maker's contacts (in Chinese), the version and
// the legal texts.
Page {
    id: root

    readonly property SettingsController controller: SettingsController {
        objectName: "settingsController"
        onCloseRequested: root.closeRequested()
    }

    // A row opened a page over the home layout.
    signal pageOpened()
    // The panel should close (the theme changed).
    signal closeRequested()

    function openPage(result) {
        if (result)
            root.pageOpened();
    }

    header: WAppBar {
        title: qsTranslate("Messages", "Settings")
        showBack: false
    }

    background: Rectangle {
        color: Theme.background
    }

    Flickable {
        objectName: "settingsRows"
        anchors.fill: parent
        contentHeight: rows.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: rows

            width: parent.width

            SettingsChoiceRow {
                objectName: "languageRow"
                width: parent.width
                iconName: "language"
                title: qsTranslate("Messages", "Language")
                choices: root.controller.languageChoices
                current: root.controller.language
                translated: true
                onChosen: choice => root.controller.changeLanguage(choice)
            }

            SettingsDivider {
                width: parent.width
            }

            SettingsChoiceRow {
                objectName: "themeRow"
                width: parent.width
                iconName: "brightness_6"
                title: qsTranslate("Messages", "Theme mode")
                choices: root.controller.themeChoices
                current: root.controller.themeChoices[root.controller.themeMode]
                translated: true
                onChosen: choice => root.controller.changeTheme(
                              root.controller.themeChoices.indexOf(choice))
            }

            SettingsChoiceRow {
                objectName: "contentLinesRow"
                width: parent.width
                iconName: "notes"
                title: qsTranslate("Messages", "Card Content Display Lines")
                choices: root.controller.contentLineChoices
                current: root.controller.contentLines
                onChosen: choice => root.controller.changeDisplayLines(choice)
            }

            SettingsChoiceRow {
                objectName: "titleLinesRow"
                width: parent.width
                iconName: "title"
                title: qsTranslate("Messages", "Card Title Display Lines")
                choices: root.controller.titleLineChoices
                current: root.controller.titleLines
                onChosen: choice => root.controller.changeCardFullTitle(choice)
            }

            SettingsDivider {
                width: parent.width
            }

            CloudSyncRow {
                width: parent.width
                onPageOpened: root.pageOpened()
            }

            SettingsDivider {
                width: parent.width
            }

            // The backup export, import and Markdown export rows.
            ExportBackupRow {
                width: parent.width
            }

            ImportBackupRow {
                width: parent.width
            }

            ExportMarkdownRow {
                width: parent.width
            }

            ImportMarkdownRow {
                width: parent.width
            }

            SettingsRow {
                objectName: "trashRow"
                width: parent.width
                iconName: "delete_outline"
                title: qsTranslate("Messages", "Trash")
                onClicked: root.openPage(Router.toTrashScreen())
            }

            SettingsDivider {
                width: parent.width
            }

            SettingsRow {
                objectName: "userGuideRow"
                width: parent.width
                iconName: "help_outline"
                title: qsTranslate("Messages", "User guide")
                onClicked: root.controller.openUserGuide()
            }

            Column {
                objectName: "contactRows"
                visible: root.controller.showsContacts
                width: parent.width

                SettingsDivider {
                    width: parent.width
                }

                SettingsRow {
                    objectName: "qqGroupRow"
                    width: parent.width
                    iconName: "group"
                    title: qsTranslate("Messages", "Join QQ group")
                    onClicked: root.controller.joinQQGroup()
                }

                SettingsDivider {
                    width: parent.width
                }

                SettingsRow {
                    objectName: "wechatRow"
                    width: parent.width
                    iconName: "chat"
                    title: qsTranslate("Messages", "Follow WeChat Official Accounts")
                    onClicked: root.controller.followWechatAccount()
                }

                SettingsDivider {
                    width: parent.width
                }

                SettingsRow {
                    objectName: "weiboRow"
                    width: parent.width
                    iconName: "public"
                    title: qsTranslate("Messages", "Weibo")
                    onClicked: root.controller.openWeibo()
                }
            }

            SettingsDivider {
                objectName: "versionDivider"
                visible: !FeatureToggle.isApple()
                width: parent.width
            }

            SettingsRow {
                objectName: "versionRow"
                width: parent.width
                iconName: "info_outline"
                title: qsTranslate("Messages", "Current version: ") + " " + root.controller.version
                hoverEnabled: false
            }

            SettingsDivider {
                width: parent.width
            }

            SettingsRow {
                objectName: "legalRow"
                width: parent.width
                iconName: "gavel"
                title: qsTranslate("Messages", "User Agreement and Privacy Policy")
                onClicked: root.openPage(Router.toPrivacyWithUserAgreementScreen())
            }
        }

        ScrollIndicator.vertical: ScrollIndicator {}
    }
}
