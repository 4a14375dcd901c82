#pragma once

#include <QRectF>
#include <QString>

// Something the styled editor draws over its text: a typeset formula image or
// a list bullet. Coordinates are the document's.
struct EditingOverlay {
    enum class Kind { Formula, Bullet };

    Kind kind = Kind::Formula;
    QRectF box;
    // The baseline of the line the overlay stands on.
    qreal baseline = 0;
    // A formula's image, "image://formula/<id>".
    QString source;

    bool operator==(const EditingOverlay &other) const = default;
};
