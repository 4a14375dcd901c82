#pragma once

#include <QColor>
#include <QFont>

// How the reading view draws card text: the font and colours of the text
// item, its line height (a multiple of the font's pixel size; lines with
// formulas taller than the text keep the same gap below them), the width of
// the text column (0: any; a display formula wider than it is not centred but
// sticks out, at its natural size, for the view to scroll sideways) and the
// screen's pixel ratio, which formula images are drawn for.
struct ReadingStyle {
    QFont font;
    QColor textColor = Qt::black;
    QColor accentColor = Qt::blue;
    qreal lineHeight = 1;
    qreal columnWidth = 0;
    qreal devicePixelRatio = 1;
};
