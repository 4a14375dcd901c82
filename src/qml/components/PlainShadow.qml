import QtQuick
import Vintrel

// A control's surface where the renderer draws no layer effects (Qt Quick's
// software renderer): the style's shadow effect is turned off there, since a
// surface with it shows nothing at all, and a plain shadow is drawn under the
// surface instead. Where layer effects are drawn it does nothing.
SurfaceShadow {
    id: root

    // The surface: the control's background, as the style made it.
    required property Item surface
    // Whether the style would raise the surface now (a disabled button lies flat).
    property bool raised: true

    parent: surface
    visible: raised && !Theme.layerEffects

    Binding {
        target: root.surface.layer
        property: "enabled"
        value: false
        when: !Theme.layerEffects
    }
}
