import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vintrel
import Vintrel.Shell
import Vintrel.CardView

// One card in full: its parents, the card with its tags, title and text
// (references can be tapped), its children and the cards that refer to it.
// The card follows every save; once it is deleted the page says so and its
// actions rest.
RoutePage {
    id: root

    readonly property CardViewController view: controller as CardViewController
    readonly property alias menu: menu

    objectName: "cardViewScreen"
    windowTitle: view && view.found ? view.card.title : ""

    background: Rectangle {
        color: Theme.background
    }

    header: ToolBar {
        id: bar

        implicitHeight: Theme.appBarHeight

        PlainShadow {
            surface: bar.background
            elevation: 2
        }

        RowLayout {
            anchors.fill: parent
            spacing: 0

            CardViewBarButton {
                objectName: "homeAction"
                glyph: Component {
                    MaterialIcon {
                        name: "home"
                    }
                }
                onClicked: Router.backToRoot()
            }

            Item {
                Layout.fillWidth: true
            }

            CardViewBarButton {
                objectName: "searchAction"
                glyph: Component {
                    MaterialIcon {
                        name: "search"
                    }
                }
                onClicked: Router.toSearchScreen()
            }

            CardViewBarButton {
                objectName: "childrenAction"
                enabled: root.view.found
                glyph: Component {
                    MaterialIcon {
                        name: "share"
                        glyphRotation: 90
                    }
                }
                onClicked: Router.toCardChildrenScreen(root.view.card.clone())
            }

            CardViewBarButton {
                objectName: "addChildAction"
                enabled: root.view.found
                glyph: Component {
                    AddChildIconLarge {}
                }
                onClicked: Router.toEditCardScreen({
                                                       from: [root.view.card.clone()],
                                                       toEditedCardView: true
                                                   })
            }

            CardViewBarButton {
                objectName: "editAction"
                enabled: root.view.found
                glyph: Component {
                    MaterialIcon {
                        name: "edit"
                    }
                }
                onClicked: Router.toEditCardScreen({ keloCard: root.view.card.clone() })
            }

            CardViewBarButton {
                id: menuButton

                objectName: "menuAction"
                implicitWidth: 36
                enabled: root.view.found
                glyph: Component {
                    MaterialIcon {
                        name: "more_vert"
                    }
                }
                onClicked: menu.open()

                AppMenu {
                    id: menu

                    objectName: "cardViewMenu"
                    y: menuButton.height

                    CardViewMenuItem {
                        objectName: "addToProjectItem"
                        iconName: "folder_open"
                        text: qsTranslate("Messages", "Add to project")
                        onTriggered: addToProject.openFor([root.view.card.id])
                    }
                    CardViewMenuItem {
                        objectName: "copyCardItem"
                        iconName: "content_copy"
                        text: qsTranslate("Messages", "Copy card")
                        onTriggered: root.view.copyCard()
                    }
                    CardViewMenuItem {
                        objectName: "copyTitleItem"
                        iconName: "title"
                        text: qsTranslate("Messages", "Copy title")
                        onTriggered: root.view.copyTitle()
                    }
                    CardViewMenuItem {
                        objectName: "copyContentItem"
                        iconName: "notes"
                        text: qsTranslate("Messages", "Copy content")
                        onTriggered: root.view.copyContent()
                    }
                    CardViewMenuItem {
                        objectName: "deleteItem"
                        iconName: "delete_outline"
                        text: qsTranslate("Messages", "Delete")
                        onTriggered: root.view.requestDelete()
                    }
                }
            }

            Item {
                implicitWidth: 4
            }
        }
    }

    Label {
        objectName: "cardNotFound"
        visible: !root.view.found
        anchors.centerIn: parent
        text: qsTranslate("Messages", "Card not found")
        font: S.headline5
        color: Theme.subtleText
    }

    Flickable {
        id: scroll

        objectName: "cardViewScroll"
        visible: root.view.found
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.height + 48
        boundsBehavior: Flickable.StopAtBounds

        ScrollIndicator.vertical: ScrollIndicator {}

        Column {
            id: body

            x: Theme.cardMarginLeft
            y: Theme.cardMarginTop
            width: scroll.width - Theme.cardMarginLeft - Theme.cardMarginRight
            spacing: 8

            CardReferences {
                objectName: "parentRow"
                visible: root.view.parentTitles.length > 0
                x: 8
                width: parent.width - 16
                glyph: Component {
                    FromIcon {}
                }
                titles: root.view.parentTitles
            }

            CardSurface {
                objectName: "viewedCard"
                width: parent.width
                height: cardColumn.height + 32

                Column {
                    id: cardColumn

                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 8

                    Flickable {
                        objectName: "tagRow"
                        visible: root.view.card.tags.length > 0
                        width: parent.width
                        height: tagRow.implicitHeight
                        contentWidth: tagRow.implicitWidth
                        contentHeight: height
                        flickableDirection: Flickable.HorizontalFlick
                        interactive: contentWidth > width
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds

                        Row {
                            id: tagRow

                            spacing: 8

                            Repeater {
                                model: root.view.card.tags

                                WCardTag {
                                    required property string modelData

                                    tag: modelData
                                }
                            }
                        }
                    }

                    CardText {
                        objectName: "cardText"
                        width: parent.width
                        heading: root.view.card.title
                        content: root.view.card.content
                        selectable: true
                        textColor: Theme.text
                        accentColor: Theme.accent
                        font: S.cardContent
                        lineHeight: S.cardContentLineHeight
                        onReferenceActivated: title => Router.toCardViewScreenByTitle(title)
                    }
                }
            }

            CardReferences {
                id: childRow

                objectName: "childRow"
                visible: root.view.childTitles.length > 0
                x: 8
                width: parent.width - 16
                glyph: Component {
                    ToIcon {}
                }
                titles: root.view.childTitles
            }

            Rectangle {
                objectName: "linkDivider"
                visible: childRow.visible && backReferenceRow.visible
                width: parent.width
                height: 0
                color: Theme.divider
            }

            CardReferences {
                id: backReferenceRow

                objectName: "backReferenceRow"
                visible: root.view.backReferenceTitles.length > 0
                x: 8
                width: parent.width - 16
                glyph: Component {
                    ReferenceIcon {}
                }
                titles: root.view.backReferenceTitles
            }

            Label {
                objectName: "showDuplicates"
                visible: root.view.offersDuplicates
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 4
                bottomPadding: 4
                text: qsTranslate("Messages", "Show duplicates")
                font: S.caption
                color: Theme.subtleText

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.view.showAllDuplicates()
                }
            }
        }
    }

    Connections {
        target: root.view
        function onDeleted() {
            Router.back();
        }
    }

    AddToProjectDialog {
        id: addToProject
    }
}
