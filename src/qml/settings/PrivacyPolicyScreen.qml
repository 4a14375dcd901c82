import QtQuick
import QtQuick.Controls
import Vintrel
import Vintrel.I18n
import Vintrel.Settings

// The user agreement and privacy policy: one block of plain text that
// scrolls when it is taller than the page.
RoutePage {
    id: root

    objectName: "privacyPolicyScreen"

    header: WAppBar {
        title: qsTranslate("Messages", "User Agreement and Privacy Policy")
    }

    background: Rectangle {
        color: Theme.background
    }

    Flickable {
        id: page

        objectName: "privacyPolicyText"
        anchors.fill: parent
        contentHeight: policy.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Text {
            id: policy

            x: 12
            y: 16
            width: page.width - 24
            text: LegalTexts.privacyPolicy(I18n.isZh)
            font.family: Theme.fontFamily
            font.pixelSize: 15
            lineHeight: 1.3
            color: Theme.text
            wrapMode: Text.Wrap
        }

        ScrollIndicator.vertical: ScrollIndicator {}
    }
}
