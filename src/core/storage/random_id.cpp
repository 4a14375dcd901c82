/*
 * Draws identifiers from a 64-character alphabet and checks whether a text could be one; the check
 * covers length and characters only.
 */
#include "storage/random_id.h"

#include <QRandomGenerator>
#include <algorithm>
#include <string_view>

namespace {
constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
constexpr int length = 21;
} // namespace

QString newRandomId()
{
    quint32 draws[length];
    QRandomGenerator::system()->fillRange(draws);
    QString id(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i) {
        // 64 divides 2^32, so the low six bits are uniform.
        id[i] = QLatin1Char(alphabet[draws[i] & 63]);
    }
    return id;
}

bool hasRandomIdShape(QStringView text)
{
    const std::string_view characters(alphabet);
    return text.size() == length && std::all_of(text.begin(), text.end(), [&](QChar c) {
               // The range test must precede the narrowing to char: U+0141 would otherwise shrink
               // to 0x41 and pass as "A".
               return c.unicode() < 128 &&
                      characters.find(char(c.unicode())) != std::string_view::npos;
           });
}
