#pragma once

#include "formula_box.h"
#include "formula_image.h"
#include "formula_request.h"
#include "mathjax_engine.h"

#include <QString>

// Draws MathJax's SVG of a formula into an image for the reading view.
//
// Rich text lays an image aligned "middle" out with its centre a quarter of
// the x-height above the baseline (its ascent is (height + x-height / 2) / 2),
// but Qt Quick draws it centred between the line's ascent and descent. The
// two agree when the image reaches above the ascent and below the descent of
// the text on its line; so the image is at least that tall, and padded above
// or below for the formula's own baseline to land on the text baseline.
class FormulaRaster {
public:
    // Where a formula of that extent goes in its image.
    struct Placement {
        QSize image;    // the image's size in logical pixels
        QSizeF formula; // the formula's own size in it
        qreal top = 0;  // where the formula starts
    };
    static Placement place(const FormulaBox &box, const FormulaRequest &request);

    // `svg` is MathJax's output: sizes in ex (half the pixel size) and the
    // depth below the baseline in its vertical-align style; it paints with
    // currentColor, replaced here by the request's colour.
    static FormulaImage paint(const QString &svg, const FormulaRequest &request);
    // The image of MathJax's answer: the drawn formula, or the TeX error.
    static FormulaImage fromTypesetting(const MathJaxEngine::Result &result,
                                        const FormulaRequest &request);
};
