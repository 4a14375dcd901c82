#pragma once

#include <QColor>
#include <QString>

// Everything a typeset formula image depends on: the formula and its style,
// and the text it stands in: pixel size and colour, for placing it on the
// baseline the ascent and descent of the text on its line (fallback fonts
// included) and the font's x-height, and the screen's pixel ratio.
struct FormulaRequest {
    QString source;
    bool display = false;
    int pixelSize = 16;
    QColor colour = Qt::black;
    qreal ascent = 0;
    qreal descent = 0;
    qreal xHeight = 0;
    qreal devicePixelRatio = 1;

    // A short name for exactly this request: the key of the image cache and
    // the id in "image://formula/<id>".
    QString id() const;
};
