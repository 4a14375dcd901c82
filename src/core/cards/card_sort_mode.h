#pragma once

// The orders a list of cards can be shown in; the numbers are stable (they
// are what the screens pass around).
enum class CardSortMode {
    random = 0,        // the list keeps its own order
    createdAt = 1,     // creation time
    updatedAt = 2,     // last update time
    childCount = 3,    // number of children
    parentCount = 4,   // number of parents
    backlinkCount = 5, // number of cards referring to the card
    linkCount = 6,     // number of cards the card refers to
    contentLength = 7, // length of the content in UTF-16 code units
};
