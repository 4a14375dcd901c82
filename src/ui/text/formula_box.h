#pragma once

#include <QtGlobal>

// The extent of a formula in ex (half the pixel size), as TeX measures it:
// its width, its height above the baseline and its depth below it.
struct FormulaBox {
    qreal width = 0;
    qreal height = 0;
    qreal depth = 0;
};
