import QtQuick
import QtQuick.Controls

// A menu of the application: the style's menu, with a plain shadow where the
// renderer draws no layer effects. The shadow is held by a property, not
// declared as a child: a menu makes an entry of each child.
Menu {
    id: root

    readonly property PlainShadow plainShadow: PlainShadow {
        surface: root.background
        elevation: 4
        radius: 3
    }
}
