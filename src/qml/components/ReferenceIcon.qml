import QtQuick
import Vintrel

// Back references.
MaterialIcon {
    name: "link"
    size: 18
    color: Theme.accent
}
