#pragma once

#include <QColor>
#include <QFont>

// How the styled editor draws card text: the font and colours of its text
// item, and the screen's pixel ratio, which formula images are drawn for.
struct EditingStyle {
    QFont font;
    QColor textColor = Qt::black;
    QColor accentColor = Qt::blue;
    qreal devicePixelRatio = 1;

    bool operator==(const EditingStyle &other) const = default;
};
