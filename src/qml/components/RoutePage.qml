import QtQuick
import QtQuick.Controls

// A page of a named route. The router sets these when it pushes the page.
Page {
    property string routeName
    // English text of the title.
    property string routeTitle
    property var routeArgument
    property QtObject controller
}
