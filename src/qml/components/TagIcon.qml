import QtQuick
import Vintrel

MaterialIcon {
    name: "tag"
    size: 16
    color: Theme.accent
}
