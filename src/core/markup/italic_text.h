#pragma once

#include "markup/markup_pattern.h"

// Italic text: "*", a body on one line, "*".
class ItalicText {
public:
    static const MarkupPattern &pattern()
    {
        static const MarkupPattern compiled = MarkupPattern::emphasis(1);
        return compiled;
    }
};
