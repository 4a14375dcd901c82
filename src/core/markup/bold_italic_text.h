#pragma once

#include "markup/markup_pattern.h"

// Bold italic text: "***", a body on one line, "***".
class BoldItalicText {
public:
    static const MarkupPattern &pattern()
    {
        static const MarkupPattern compiled = MarkupPattern::emphasis(3);
        return compiled;
    }
};
