import QtQuick
import Vintrel

// Parents: the share glyph upside down.
MaterialIcon {
    name: "share"
    size: 16
    color: Theme.accent
    glyphRotation: 180
}
