#pragma once

#include <QStringView>

// Letter case of the ASCII range, for the hot loops of the searches: most
// titles and words are ASCII, and these need no lower-cased copy of a text.
namespace AsciiCase {
// "A" to "Z" lower-cased; every other unit as it is.
constexpr char16_t fold(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
}

// Qt's own check, which reads several units at a time.
inline bool isAscii(QStringView text)
{
    return QtPrivate::isAscii(text);
}
} // namespace AsciiCase
