#include "search/like_matcher.h"

#include "cards/packed_text.h"

#include <cstring>

namespace {
constexpr char16_t anyRun = u'%';
constexpr char16_t anyOne = u'_';

// "A" to "Z" lower-cased; every other unit, of either encoding, as it is.
template<typename Unit> constexpr Unit folded(Unit unit)
{
    return unit >= Unit('A') && unit <= Unit('Z') ? Unit(unit + ('a' - 'A')) : unit;
}

template<typename Unit> constexpr Unit upper(Unit unit)
{
    return unit >= Unit('a') && unit <= Unit('z') ? Unit(unit - ('a' - 'A')) : unit;
}

template<typename Unit> std::vector<Unit> foldedUnits(std::span<const Unit> text)
{
    std::vector<Unit> units(text.begin(), text.end());
    for (Unit &unit : units) {
        unit = folded(unit);
    }
    return units;
}

template<typename Unit> std::vector<std::vector<Unit>> piecesOf(const std::vector<Unit> &word)
{
    std::vector<std::vector<Unit>> pieces(1);
    for (const Unit unit : word) {
        if (unit == Unit(anyRun)) {
            pieces.emplace_back();
        } else {
            pieces.back().push_back(unit);
        }
    }
    std::erase_if(pieces, [](const std::vector<Unit> &piece) { return piece.empty(); });
    return pieces;
}

std::span<const char16_t> unitsOf(QStringView text)
{
    return {text.utf16(), size_t(text.size())};
}

std::span<const char8_t> unitsOf(QUtf8StringView text)
{
    return {reinterpret_cast<const char8_t *>(text.data()), size_t(text.size())};
}

qsizetype indexOf(std::span<const char16_t> text, char16_t unit, qsizetype from)
{
    return QStringView(text.data(), qsizetype(text.size())).indexOf(QChar(unit), from);
}

qsizetype indexOf(std::span<const char8_t> text, char8_t unit, qsizetype from)
{
    if (from >= qsizetype(text.size())) {
        return -1;
    }
    const void *found = std::memchr(text.data() + from, unit, text.size() - size_t(from));
    return found ? static_cast<const char8_t *>(found) - text.data() : -1;
}

// Units taken by the character at the position: 2 for a surrogate pair.
qsizetype characterUnits(std::span<const char16_t> text, qsizetype position)
{
    return QChar::isHighSurrogate(text[position]) && position + 1 < qsizetype(text.size()) &&
                   QChar::isLowSurrogate(text[position + 1])
               ? 2
               : 1;
}

// Bytes taken by the character at the position: its first and the ones that
// continue it.
qsizetype characterUnits(std::span<const char8_t> text, qsizetype position)
{
    qsizetype units = 1;
    while (position + units < qsizetype(text.size()) && (text[position + units] & 0xc0) == 0x80) {
        ++units;
    }
    return units;
}

// Where the piece, "_" standing for one character, matches the text starting
// at the position: the end of the match, or -1.
template<typename Unit>
qsizetype pieceEndAt(const std::vector<Unit> &piece, std::span<const Unit> text, qsizetype position)
{
    qsizetype at = position;
    for (const Unit unit : piece) {
        if (at >= qsizetype(text.size())) {
            return -1;
        }
        if (unit == Unit(anyOne)) {
            at += characterUnits(text, at);
        } else if (folded(text[at]) != unit) {
            return -1;
        } else {
            ++at;
        }
    }
    return at;
}

// The end of the first match of the piece at or after from, or -1.
template<typename Unit>
qsizetype pieceEndFrom(const std::vector<Unit> &piece, std::span<const Unit> text, qsizetype from)
{
    for (qsizetype position = from; position < qsizetype(text.size());
         position += characterUnits(text, position)) {
        const qsizetype end = pieceEndAt(piece, text, position);
        if (end >= 0) {
            return end;
        }
    }
    return -1;
}

// '%a%b%' holds when the pieces occur one after the other; taking each at its
// first place leaves the most room for the rest.
template<typename Unit>
bool occursWithWildcards(const std::vector<std::vector<Unit>> &pieces, std::span<const Unit> text)
{
    qsizetype from = 0;
    for (const std::vector<Unit> &piece : pieces) {
        from = pieceEndFrom(piece, text, from);
        if (from < 0) {
            return false;
        }
    }
    return true;
}

template<typename Unit>
bool matchesAt(const std::vector<Unit> &word, std::span<const Unit> text, qsizetype position)
{
    for (size_t i = 1; i < word.size(); ++i) {
        if (folded(text[size_t(position) + i]) != word[i]) {
            return false;
        }
    }
    return true;
}
} // namespace

LikeMatcher::LikeMatcher(const QString &word)
    : m_wildcards(word.contains(QChar(anyRun)) || word.contains(QChar(anyOne))),
      m_hasUtf8Form(word.isValidUtf16())
{
    m_utf16.folded = foldedUnits(unitsOf(word));
    const QByteArray utf8 = word.toUtf8();
    m_utf8.folded = foldedUnits(unitsOf(QUtf8StringView(utf8)));
    if (m_wildcards) {
        m_utf16.pieces = piecesOf(m_utf16.folded);
        m_utf8.pieces = piecesOf(m_utf8.folded);
    }
}

bool LikeMatcher::occursIn(QStringView text) const
{
    return occursIn(m_utf16, unitsOf(text));
}

bool LikeMatcher::occursIn(QUtf8StringView text) const
{
    return m_hasUtf8Form && occursIn(m_utf8, unitsOf(text));
}

bool LikeMatcher::occursIn(const PackedText &text) const
{
    return text.visit([this](auto view) { return occursIn(view); });
}

template<typename Unit>
bool LikeMatcher::occursIn(const Form<Unit> &form, std::span<const Unit> text) const
{
    if (m_wildcards) {
        return occursWithWildcards(form.pieces, text);
    }
    const std::vector<Unit> &word = form.folded;
    if (word.empty()) {
        return true;
    }
    const qsizetype last = qsizetype(text.size()) - qsizetype(word.size());
    if (last < 0) {
        return false;
    }
    // The places the word may start at, in order; the other case form of the
    // first character is searched only up to the next place of the first, so
    // a text is read once, not once for each form.
    const std::span<const Unit> starts = text.first(size_t(last) + 1);
    const Unit firstLower = word.front();
    const Unit firstUpper = upper(firstLower);
    const bool twoForms = firstUpper != firstLower;
    qsizetype lower = indexOf(starts, firstLower, 0);
    qsizetype from = 0;
    while (true) {
        const qsizetype upperAt =
            twoForms ? indexOf(lower < 0 ? starts : starts.first(size_t(lower)), firstUpper, from)
                     : -1;
        const qsizetype position = upperAt >= 0 ? upperAt : lower;
        if (position < 0) {
            return false;
        }
        if (matchesAt(word, text, position)) {
            return true;
        }
        from = position + 1;
        if (position == lower) {
            lower = indexOf(starts, firstLower, from);
        }
    }
}
