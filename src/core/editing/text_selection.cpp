/*
 * Orders the two offsets of a selection, which may run backwards: base 7 and extent 3 give start 3
 * and end 7.
 */
#include "editing/text_selection.h"

#include <algorithm>

TextSelection TextSelection::collapsed(qsizetype offset)
{
    return {offset, offset};
}

qsizetype TextSelection::start() const
{
    return std::min(baseOffset, extentOffset);
}

qsizetype TextSelection::end() const
{
    return std::max(baseOffset, extentOffset);
}

bool TextSelection::isValid() const
{
    return baseOffset >= 0 && extentOffset >= 0;
}

// Also true for the invalid -1, -1.
bool TextSelection::isCollapsed() const
{
    return baseOffset == extentOffset;
}
