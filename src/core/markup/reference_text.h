#pragma once

#include "markup/markup_pattern.h"

// A reference to another card: "[[", a title on one line (may be empty), "]]".
class ReferenceText {
public:
    static const MarkupPattern &pattern()
    {
        static const MarkupPattern compiled = MarkupPattern::reference();
        return compiled;
    }
};
