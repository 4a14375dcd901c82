import QtQuick
import Vintrel

// Children: the share glyph upright.
MaterialIcon {
    name: "share"
    size: 16
    color: Theme.accent
}
