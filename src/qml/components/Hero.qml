pragma Singleton
import QtQuick

// Where the next page's card comes from: a tile that opens its card (view or
// editor) notes its place here, and the page stack flies a card surface from
// there to the new page instead of sliding the page in.
QtObject {
    // The tile's rectangle in window coordinates.
    property rect origin
    property bool pending: false

    function takeOff(tile) {
        origin = tile.mapToItem(null, 0, 0, tile.width, tile.height);
        pending = true;
    }

    // The flight is over; the next page slides in again.
    function land() {
        pending = false;
    }
}
