#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// A finished formula: the image to show in the text, or why it could not be
// typeset (the display then shows the formula's source).
struct FormulaImage {
    bool ok = false;
    // Padded so that the formula sits on the text baseline when the image is
    // centred in its line; carries the device pixel ratio.
    QImage image;
    // The image's size in logical pixels.
    QSize size;
    QString error;
};
