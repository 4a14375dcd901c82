import QtQuick
import QtQuick.Controls

// A text button of a dialog's button row, its text as written (the style
// would upper-case it).
Button {
    flat: true
    font.capitalization: Font.MixedCase
}
