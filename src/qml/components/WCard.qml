import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vintrel
import Vintrel.Shell
import Vintrel.Services

// A card tile: title, content cut to a number of lines, parent and child
// chips, then the actions, tags and update time. The whole tile is one tap
// target; each action shows only when its handler is set. Handlers are
// functions taking no arguments.
Item {
    id: root

    required property var keloCard
    property int contentLines: 1
    property bool selectable: false
    property bool showLinkCount: false
    property bool showYearPrefix: false
    property real belowActionTop: 12
    // Items placed in the bottom row after the standard actions.
    property alias belowActions: extraActions.children
    property var pressedView: null
    property var pressedLink: null
    property var pressedEdit: null
    property var pressedChildren: null

    readonly property bool largeScreen: FeatureToggle.isLargeScreen()

    // Calls one of the handlers above: a value held by a property, not a method.
    function press(handler) {
        handler();
    }

    function openView() {
        Hero.takeOff(root);
        root.press(root.pressedView);
    }

    implicitHeight: surface.height + Theme.cardMarginTop + Theme.cardMarginBottom
    // On a desktop, Tab reaches the tile and Enter opens it.
    activeFocusOnTab: pressedView !== null
    Keys.onReturnPressed: openView()
    Keys.onEnterPressed: openView()

    CardSurface {
        id: surface

        x: Theme.cardMarginLeft
        y: Theme.cardMarginTop
        width: root.width - Theme.cardMarginLeft - Theme.cardMarginRight
        height: column.implicitHeight
        clip: true

        MouseArea {
            anchors.fill: parent
            enabled: root.pressedView !== null
            cursorShape: Qt.PointingHandCursor
            onClicked: root.openView()
        }

        Rectangle {
            objectName: "focusFrame"
            anchors.fill: parent
            visible: root.activeFocus
            radius: parent.radius
            color: "transparent"
            border.width: 2
            border.color: Theme.accent
            z: 1
        }

        // The column passes over the parts set invisible. Their heights must
        // not follow `visible`, which also turns false while a page covers
        // the list: the tiles would fold up and the list lose its place.
        Column {
            id: column

            width: parent.width

            Loader {
                objectName: "cardTitle"
                width: parent.width
                sourceComponent: root.selectable ? selectableTitle : plainTitle
            }

            Item {
                visible: root.keloCard.content !== ""
                width: parent.width
                height: content.height + 4

                CardText {
                    id: content

                    objectName: "cardContent"
                    x: 8
                    y: 4
                    width: parent.width - 16
                    content: root.keloCard.content
                    selectable: root.selectable
                    maximumLineCount: root.selectable
                                      ? 0 : root.contentLines + (root.largeScreen ? 2 : 0)
                    textColor: Theme.text
                    accentColor: Theme.accent
                    font: S.bodyText2
                    lineHeight: 1.7
                    Accessible.ignored: true
                    onReferenceActivated: title => Router.toCardViewScreenByTitle(title)
                }
            }

            CardLinkRow {
                objectName: "parentRow"
                visible: root.keloCard.parentCount > 0
                x: 8
                width: parent.width - 16
                topMargin: 10
                height: implicitHeight + 10
                showsParents: true
                titles: root.keloCard.parentTitles
                count: root.keloCard.parentCount
                showCount: root.showLinkCount
            }

            CardLinkRow {
                objectName: "childRow"
                visible: root.keloCard.childTitles.length > 0
                x: 8
                width: parent.width - 16
                topMargin: 10
                height: implicitHeight + 10
                showsParents: false
                titles: root.keloCard.childTitles
                count: root.keloCard.childCount
                showCount: root.showLinkCount
            }

            Item {
                width: parent.width
                height: root.belowActionTop
            }

            RowLayout {
                width: parent.width
                spacing: 0

                Item {
                    implicitWidth: 2
                }

                WCardAction {
                    objectName: "linkAction"
                    visible: root.pressedLink !== null
                    contentItem: AddChildIcon {
                        size: 22
                    }
                    onClicked: root.press(root.pressedLink)
                }

                WCardAction {
                    objectName: "editAction"
                    visible: root.pressedEdit !== null
                    iconName: "edit"
                    onClicked: {
                        Hero.takeOff(root);
                        root.press(root.pressedEdit);
                    }
                }

                WCardAction {
                    objectName: "childrenAction"
                    visible: root.pressedChildren !== null
                    contentItem: MaterialIcon {
                        name: "share"
                        size: 22
                        glyphRotation: 90
                    }
                    onClicked: root.press(root.pressedChildren)
                }

                Row {
                    id: extraActions
                }

                Flickable {
                    id: tagsAndTime

                    objectName: "cardTags"
                    Layout.fillWidth: true
                    Layout.preferredHeight: tagRow.implicitHeight
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    contentWidth: Math.max(tagRow.implicitWidth, width)
                    contentHeight: height
                    flickableDirection: Flickable.HorizontalFlick
                    interactive: tagRow.implicitWidth > width
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    // Too wide a row shows its end, the update time, first.
                    onContentWidthChanged: contentX = Math.max(0, contentWidth - width)
                    onWidthChanged: contentX = Math.max(0, contentWidth - width)

                    // A row cut at its start fades in at the left edge, so the
                    // cut tag reads as going on rather than as broken text.
                    Rectangle {
                        parent: tagsAndTime
                        width: 16
                        height: tagsAndTime.height
                        visible: tagsAndTime.contentX > 0
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop {
                                position: 0
                                color: Theme.cardColor
                            }
                            GradientStop {
                                position: 1
                                color: Qt.rgba(Theme.cardColor.r, Theme.cardColor.g,
                                               Theme.cardColor.b, 0)
                            }
                        }
                    }

                    Row {
                        id: tagRow

                        x: tagsAndTime.contentWidth - implicitWidth
                        spacing: 8

                        Repeater {
                            model: root.keloCard.tags

                            WCardTag {
                                required property string modelData

                                anchors.verticalCenter: parent.verticalCenter
                                tag: modelData
                            }
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            leftPadding: 12 - tagRow.spacing
                            text: root.showYearPrefix ? root.keloCard.humanizedUpdatedAtWithYear
                                                      : root.keloCard.humanizedUpdatedAt
                            font: S.caption
                            color: Theme.text
                            opacity: 0.6
                        }
                    }
                }
            }
        }
    }

    Component {
        id: plainTitle

        Text {
            leftPadding: 8
            topPadding: 8
            rightPadding: 8
            // Made by the title's Loader in this file's context, which the
            // linter of Qt 6.4 cannot see.
            text: root.keloCard.title // qmllint disable unqualified
            font: S.bold(S.subtitle1)
            color: Theme.text
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: S.subtitle1.pixelSize * 1.6
            maximumLineCount: CardLineSettings.titleLines
            elide: Text.ElideRight
        }
    }

    Component {
        id: selectableTitle

        TextEdit {
            id: title

            leftPadding: 8
            topPadding: 8
            rightPadding: 8
            text: root.keloCard.title // qmllint disable unqualified
            font: S.bold(S.subtitle1)
            color: Theme.text
            selectionColor: Theme.accent
            wrapMode: TextEdit.Wrap
            readOnly: true
            selectByMouse: true
            persistentSelection: true

            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: eventPoint => menu.popup(title, eventPoint.position.x,
                                                   eventPoint.position.y)
            }

            // The selection offers copy and select all only.
            AppMenu {
                id: menu

                MenuItem {
                    text: qsTranslate("Messages", "Copy")
                    enabled: title.selectedText !== ""
                    onTriggered: title.copy()
                }
                MenuItem {
                    text: qsTranslate("Messages", "Select all")
                    onTriggered: title.selectAll()
                }
            }
        }
    }
}
