import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vintrel
// After Vintrel, whose screens hold a type named Layout too.
import QtQuick.Layouts
import Vintrel.I18n

// A page of every text style, colour and control in the current theme and
// language, for people to look at.
ApplicationWindow {
    id: window

    width: 760
    height: 1000
    visible: true
    color: Theme.background
    font.family: Theme.fontFamily
    Material.theme: Theme.materialTheme
    Material.primary: Theme.primary
    Material.accent: Theme.accent

    function show(mode, language) {
        Theme.setMode(mode);
        I18n.setLanguage(language);
    }

    component Icon: Label {
        font.family: Theme.iconFont
        font.pixelSize: 24
        color: Theme.textOnPrimary
    }

    component Swatch: Column {
        property color swatch
        property string name
        spacing: 4
        Rectangle {
            width: 72
            height: 28
            radius: 4
            color: parent.swatch
            border.color: Theme.divider
        }
        Label {
            text: parent.name
            font: S.caption
            color: Theme.subtleText
        }
    }

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 16
            Icon { text: "\ue5d2" }
            Label {
                text: qsTranslate("Messages", "Settings") + " · " + qsTranslate("Messages", "Theme mode") + ": "
                      + qsTranslate("Messages", Theme.dark ? "Dark" : "Light")
                font: S.headline6
                color: Theme.textOnPrimary
                Layout.fillWidth: true
            }
            Icon { text: "search" }
            Icon { text: "\ue145" }
        }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        Repeater {
            model: [
                ["headline5", S.headline5], ["headline6", S.headline6],
                ["subtitle1", S.subtitle1], ["subtitle2", S.subtitle2],
                ["bodyText1", S.bodyText1], ["bodyText2", S.bodyText2],
                ["caption", S.caption]
            ]
            Label {
                required property var modelData
                text: modelData[0] + " " + modelData[1].pixelSize + "px · " + qsTranslate("Messages", "Surfing")
                      + " · " + qsTranslate("Messages", "Search Vintrel") + " · " + qsTranslate("Messages", "Children ")
                font: modelData[1]
                color: modelData[0] === "caption" ? Theme.subtleText : Theme.text
            }
        }

        Rectangle {
            x: Theme.cardMarginLeft
            width: parent.width - Theme.cardMarginLeft - Theme.cardMarginRight
            height: card.implicitHeight + 24
            radius: Theme.cardRadius
            color: Theme.cardColor

            Column {
                id: card
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 6
                Label {
                    text: "Zettelkasten 卡片笔记"
                    font: S.bold(S.subtitle1)
                    color: Theme.text
                }
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    font: S.cardContent
                    lineHeightMode: Text.FixedHeight
                    lineHeight: S.cardContentLinePixels
                    color: Theme.text
                    text: "cardContent 15px, line " + S.cardContentLineHeight + ": The quick brown "
                          + "fox jumps over the lazy dog, 0123456789. " + qsTranslate("Messages", "Content")
                          + "。岚柯笔记把想法写成相互链接的小卡片。"
                }
                Text {
                    text: qsTranslate("Messages", "Links") + " 3   " + qsTranslate("Messages", "Backlinks") + " 2   " + qsTranslate("Messages", "Chars")
                          + " 120   " + qsTranslate("Messages", "Date Edited") + " 05-06 12:34"
                    font: S.caption
                    color: Theme.subtleText
                }
            }
        }

        Flow {
            width: parent.width
            spacing: Theme.chipMargin + 8
            Repeater {
                model: ["Tag", "Parent Card", "References", "Projects", "Trash"]
                Rectangle {
                    required property string modelData
                    width: chip.implicitWidth + 24
                    height: chip.implicitHeight + 2 * Theme.chipLabelVerticalPadding
                    radius: height / 2
                    color: Theme.dark ? "#555555" : "#E0E0E0"
                    Label {
                        id: chip
                        anchors.centerIn: parent
                        text: qsTranslate("Messages", parent.modelData)
                        font: S.bodyText2
                        color: Theme.text
                    }
                }
            }
        }

        RowLayout {
            spacing: 8
            Button {
                text: qsTranslate("Messages", "Cancel")
                flat: true
            }
            Button {
                text: qsTranslate("Messages", "Ok")
                highlighted: true
            }
            Switch {
                text: qsTranslate("Messages", "Only Title")
                checked: true
            }
            TextField {
                placeholderText: qsTranslate("Messages", "Search By Title")
                Layout.preferredWidth: 200
            }
        }

        Label {
            text: I18n.fill(qsTranslate("Messages", "Project @project already created"), { project: "读书" })
                  + "  ·  " + qsTranslate("Messages", "Current version: ") + "1.0.0"
            font: S.bodyText1
            color: Theme.error
        }

        Row {
            spacing: 12
            Swatch { swatch: Theme.primary; name: "primary" }
            Swatch { swatch: Theme.primarySwatch; name: "swatch" }
            Swatch { swatch: Theme.accent; name: "accent" }
            Swatch { swatch: Theme.text; name: "text" }
            Swatch { swatch: Theme.subtleText; name: "subtleText" }
            Swatch { swatch: Theme.disabled; name: "disabled" }
            Swatch { swatch: Theme.error; name: "error" }
            Swatch { swatch: Theme.cardColor; name: "card" }
        }

        Repeater {
            model: [
                ["Nunito Regular", Font.Normal, false], ["Nunito Italic", Font.Normal, true],
                ["Nunito Medium", Font.Medium, false], ["Nunito SemiBold", Font.DemiBold, false],
                ["Nunito Bold", Font.Bold, false], ["Nunito Bold Italic", Font.Bold, true]
            ]
            Text {
                required property var modelData
                text: modelData[0] + ": Hamburgefonstiv 0123456789 — 卡片"
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: modelData[1]
                font.italic: modelData[2]
                color: Theme.text
            }
        }
        Text {
            text: "DejaVu Sans (for comparison): Hamburgefonstiv 0123456789"
            font.family: "DejaVu Sans"
            font.pixelSize: 18
            color: Theme.subtleText
        }
    }
}
