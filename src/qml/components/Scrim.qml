import QtQuick
import Vintrel

// What a modal dialog lays over the page behind it: the style's own dimming
// lightens a dark page, this darkens both.
Rectangle {
    color: Theme.scrim
}
