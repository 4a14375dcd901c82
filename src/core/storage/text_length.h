#pragma once

#include <QString>
#include <algorithm>

// Text lengths as the column limits count them: in UTF-16 code units, the
// unit of every text offset of the program.
namespace TextLength {

// The start of a text, at most the given number of code units, never ending
// in the first half of a surrogate pair.
inline QString leftUnits(const QString &text, qsizetype units)
{
    if (units >= text.size()) {
        return text;
    }
    const qsizetype end = units > 0 && text.at(units - 1).isHighSurrogate() ? units - 1 : units;
    return text.left(std::max<qsizetype>(end, 0));
}

} // namespace TextLength
