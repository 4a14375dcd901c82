#pragma once

#include <QSizeF>
#include <QString>

// A typeset formula as the styled editor places it over its source. The first
// "$" of the source is made `advance` wide and tall enough for the image; the
// image is shown `offset` to the right of that "$". Lengths are logical
// pixels of the image as shown (a formula wider than the text is shown
// smaller).
struct EditingFormula {
    QString id;
    QSizeF size;
    // From the top of the image down to the formula's baseline.
    qreal baseline = 0;
    // The rows of the image that hold ink: from inkTop down to inkBottom.
    qreal inkTop = 0;
    qreal inkBottom = 0;
    // A block formula stands centred on a line of its own; its baseline is
    // free, so its ink is centred in the line instead.
    bool display = false;
    qreal advance = 0;
    qreal offset = 0;

    qreal inkHeight() const { return inkBottom - inkTop; }
};
