#pragma once

#include "formula_box.h"

#include <QString>

// A quick guess at the extent MathJax will give a TeX formula, from its source
// alone: letters, operators, scripts, fractions, roots, big operators and
// matrices measured with the usual proportions of TeX's fonts. The reading
// view reserves that room while the formula is being typeset, so the text
// around it hardly moves when the formula arrives.
class FormulaSizeEstimate {
public:
    static FormulaBox of(const QString &source, bool display);
};
