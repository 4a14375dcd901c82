#pragma once

#include <QString>
#include <algorithm>

// Lengths of texts in characters, as the column limits count them: a
// surrogate pair is one character.
namespace TextLength {

inline qsizetype characterCount(const QString &text)
{
    return text.size() -
           std::count_if(text.cbegin(), text.cend(), [](QChar ch) { return ch.isLowSurrogate(); });
}

// The start of a text, at most the given number of characters, never
// splitting a surrogate pair.
inline QString leftCharacters(const QString &text, qsizetype count)
{
    qsizetype end = 0;
    for (qsizetype characters = 0; end < text.size() && characters < count; ++characters) {
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    }
    return text.left(end);
}

} // namespace TextLength
