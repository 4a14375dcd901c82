import QtQuick
import Vintrel
import Vintrel.Search

// The panel under the search bar: the history while the query is empty,
// otherwise the hits, at most three quarters of the screen high.
CardSurface {
    id: root

    required property SearchBarController controller
    required property real screenHeight
    readonly property bool showsHistory: controller.query.length === 0
    readonly property ListView list: showsHistory ? historyList : hitList

    radius: 8
    elevation: 4

    Binding {
        target: root.controller.hits
        property: "hitColour"
        value: Theme.error
    }

    Binding {
        target: root.controller.hits
        property: "tagMarkColour"
        value: Theme.accent
    }
    height: Math.min(list.contentHeight, screenHeight * 0.75)
    clip: true

    onVisibleChanged: {
        if (visible)
            controller.loadHistory();
    }

    // More than three rows leave room below the last one.
    function endRoom(rows) {
        return rows > 3 ? screenHeight * 0.3 : 0;
    }

    ListView {
        id: historyList

        objectName: "searchHistoryList"
        anchors.fill: parent
        visible: root.showsHistory
        model: root.controller.history
        boundsBehavior: Flickable.DragAndOvershootBounds
        // The view makes its footer in this file's context; Qt 6.4's linter
        // cannot see that.
        footer: Item {
            height: root.endRoom(historyList.count) // qmllint disable unqualified
        }
        delegate: HistoryRow {
            width: ListView.view.width
            onChosen: entry => root.controller.query = entry
            onDeleted: entry => root.controller.removeHistoryEntry(entry)
        }
    }

    ListView {
        id: hitList

        objectName: "searchHitList"
        anchors.fill: parent
        visible: !root.showsHistory
        model: root.controller.hits
        currentIndex: root.controller.currentIndex
        boundsBehavior: Flickable.DragAndOvershootBounds
        footer: Item {
            height: root.endRoom(hitList.count) // qmllint disable unqualified
        }
        onCurrentIndexChanged: {
            if (currentIndex >= 0)
                positionViewAtIndex(currentIndex, ListView.Contain);
        }
        delegate: HitRow {
            width: ListView.view.width
            current: ListView.isCurrentItem
            onChosen: row => root.controller.openHit(row)
        }
    }
}
