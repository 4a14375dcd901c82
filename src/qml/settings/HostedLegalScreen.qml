import QtQuick
import QtQuick.Controls
import Vintrel
import Vintrel.I18n
import Vintrel.Settings

// A legal text the maker hosts on the web ("/privacy", "/user_agreement"):
// its address opens in the browser when the page opens, and stays on the page
// as a link. A build without the address shows the application's own policy.
RoutePage {
    id: root

    readonly property string address: LegalTexts.hostedPage(routeName)

    objectName: "hostedLegalScreen"

    header: WAppBar {
        title: qsTranslate("Messages", root.routeTitle)
    }

    background: Rectangle {
        color: Theme.background
    }

    Component.onCompleted: LinkLauncher.open(address)

    Flickable {
        id: page

        anchors.fill: parent
        contentHeight: body.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Text {
            id: body

            objectName: "hostedLegalText"
            x: 12
            y: 16
            width: page.width - 24
            textFormat: root.address === "" ? Text.PlainText : Text.StyledText
            text: root.address === "" ? LegalTexts.privacyPolicy(I18n.isZh)
                                      : "<a href=\"" + root.address + "\">" + root.address + "</a>"
            font.family: Theme.fontFamily
            font.pixelSize: 15
            lineHeight: 1.3
            color: Theme.text
            linkColor: Theme.accent
            wrapMode: Text.Wrap
            onLinkActivated: link => LinkLauncher.open(link)
        }

        ScrollIndicator.vertical: ScrollIndicator {}
    }
}
