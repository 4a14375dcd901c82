pragma Singleton
import QtQuick
import Vintrel.Services

// The named text styles every screen uses, from the Material type scale in the
// font Nunito. Their colours are Theme.text (normal) and Theme.subtleText
// (light). A text in the card content style sets
//     font: S.cardContent
//     lineHeightMode: Text.FixedHeight
//     lineHeight: S.cardContentLinePixels
QtObject {
    readonly property string family: ThemeService.fontFamily

    readonly property font headline5: style(24, Font.Normal, 0)
    readonly property font headline6: style(20, Font.Medium, 0.15)
    readonly property font subtitle1: style(16, Font.Normal, 0.15)
    readonly property font subtitle2: style(14, Font.Medium, 0.1)
    readonly property font bodyText1: style(16, Font.Normal, 0.5)
    readonly property font bodyText2: style(14, Font.Normal, 0.25)
    readonly property font caption: style(12, Font.Normal, 0.4)
    // The medium title style at size 15 and normal weight: card text in lists,
    // the card view and the editor.
    readonly property font cardContent: style(15, Font.Normal, subtitle1.letterSpacing)
    // Line height of the card content as a multiple of its size.
    readonly property real cardContentLineHeight: FeatureToggle.isLargeScreen() ? 1.5 : 1.4
    readonly property real cardContentLinePixels: cardContent.pixelSize * cardContentLineHeight
    // A plain style in the application's font.
    readonly property font plain: Qt.font({ family: family })

    // The style made bold (weight 700).
    function bold(base) {
        return Qt.font({
            family: base.family,
            pixelSize: base.pixelSize,
            weight: Font.Bold,
            italic: base.italic,
            letterSpacing: base.letterSpacing
        });
    }

    function style(pixelSize, weight, letterSpacing) {
        return Qt.font({
            family: family,
            pixelSize: pixelSize,
            weight: weight,
            letterSpacing: letterSpacing
        });
    }
}
