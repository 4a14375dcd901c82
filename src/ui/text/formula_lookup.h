#pragma once

#include "formula_image.h"
#include "formula_request.h"

#include <optional>

// Where the reading view finds typeset formulas.
class FormulaLookup {
public:
    virtual ~FormulaLookup() = default;
    // The finished formula, or nothing while it is still being typeset (the
    // first look-up of a formula starts its typesetting).
    virtual std::optional<FormulaImage> lookup(const FormulaRequest &request) = 0;
};
