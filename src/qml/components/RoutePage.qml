import QtQuick
import QtQuick.Controls

// A page of a named route. The router sets these when it pushes the page.
Page {
    property string routeName
    // English text of the title.
    property string routeTitle
    property var routeArgument
    property QtObject controller
    // The window's title while the page is on top; empty for the app's name.
    property string windowTitle
    // Something the page shows over itself that is not a popup (which closes
    // itself): Esc and Back close it with closeOpenPart before leaving the page.
    property bool hasOpenPart: false

    signal closeOpenPart
}
