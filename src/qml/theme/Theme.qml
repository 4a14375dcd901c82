pragma Singleton
import QtQuick
import QtQuick.Controls.Material
import Vintrel.Services

// The light and the dark theme and the theme mode chosen by the user. The root
// window binds Material.theme, Material.primary and Material.accent to
// materialTheme, primary and accent; every colour follows a change of the mode
// through its binding.
QtObject {
    // ThemeService.System, ThemeService.Light or ThemeService.Dark.
    readonly property int mode: ThemeService.themeMode

    readonly property SystemPalette systemPalette: SystemPalette {}
    readonly property bool systemDark: systemPalette.window.hslLightness < 0.5
    readonly property bool dark: mode === ThemeService.Dark
                                 || (mode === ThemeService.System && systemDark)
    readonly property int materialTheme: dark ? Material.Dark : Material.Light

    readonly property color primarySwatch: Material.color(Material.Green)
    readonly property color primary: dark ? "#212121" : "#FFFFFF"
    readonly property color textOnPrimary: dark ? "#FFFFFF" : Qt.rgba(0, 0, 0, 0.87)
    readonly property color accent: dark ? Material.color(Material.Green, Material.Shade400)
                                         : primarySwatch
    readonly property color background: dark ? "#303030" : "#FAFAFA"
    readonly property color cardColor: dark ? "#424242" : "#FFFFFF"
    readonly property color divider: dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.12)
    // The colour of body texts.
    readonly property color text: dark ? "#FFFFFF" : Qt.rgba(0, 0, 0, 0.87)
    // The subdued colour of secondary texts (captions).
    readonly property color subtleText: dark ? Qt.rgba(1, 1, 1, 0.7) : Qt.rgba(0, 0, 0, 0.54)
    readonly property color disabled: dark ? Qt.rgba(1, 1, 1, 0.38) : Qt.rgba(0, 0, 0, 0.38)
    readonly property color error: dark ? "#EF5350" : "#D32F2F"
    // Over the page behind a modal dialog.
    readonly property color scrim: dark ? Qt.rgba(0, 0, 0, 0.5) : "#99303030"

    // "Nunito".
    readonly property string fontFamily: ThemeService.fontFamily
    readonly property string iconFont: ThemeService.iconFontFamily
    // False where the renderer draws no layer effects (the style's shadows).
    readonly property bool layerEffects: ThemeService.layerEffects

    // Screen top bars.
    readonly property real appBarHeight: FeatureToggle.isMobile() ? 40 : 52

    // Cards: rounded corners, outer margin on the left, top and right only.
    readonly property real cardRadius: 16
    readonly property real cardMarginLeft: 8
    readonly property real cardMarginTop: 8
    readonly property real cardMarginRight: 8
    readonly property real cardMarginBottom: 0
    // Chips: no outer space, 8 above and below the label.
    readonly property real chipMargin: 0
    readonly property real chipLabelVerticalPadding: 8
    // Button bars: no space around their buttons.
    readonly property real buttonBarPadding: 0

    // Stores the mode (a ThemeService mode) and switches the application to it.
    function setMode(newMode) {
        ThemeService.themeMode = newMode;
    }
}
