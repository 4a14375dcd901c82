#pragma once

#include "markup/markup_pattern.h"

// Bold text: "**", a body on one line, "**".
class BoldText {
public:
    static const MarkupPattern &pattern()
    {
        static const MarkupPattern compiled = MarkupPattern::emphasis(2);
        return compiled;
    }
};
