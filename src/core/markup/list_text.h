#pragma once

#include "markup/markup_pattern.h"

// A list marker: at the start of the content or of a run of line feeds, any white space, then "* ".
class ListText {
public:
    static const MarkupPattern &pattern()
    {
        static const MarkupPattern compiled = MarkupPattern::listMarker();
        return compiled;
    }
};
