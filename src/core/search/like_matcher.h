#pragma once

#include <QString>
#include <QStringView>
#include <QUtf8StringView>
#include <span>
#include <vector>

class PackedText;

// Tells whether text matches SQLite's LIKE '%word%': ASCII letters match in
// either case, every other character only itself; "%" in the word stands for
// any run of characters and "_" for exactly one (a character outside the
// basic plane counts as one). Lets a search run over the cards in memory
// instead of the database. Reads UTF-16 and valid UTF-8 alike.
class LikeMatcher {
public:
    explicit LikeMatcher(const QString &word);

    bool occursIn(QStringView text) const;
    bool occursIn(QUtf8StringView text) const;
    bool occursIn(const PackedText &text) const;

private:
    // The word in one encoding, ASCII letters lower-cased.
    template<typename Unit> struct Form {
        std::vector<Unit> folded;
        std::vector<std::vector<Unit>> pieces; // between the "%" signs, empty ones left out
    };
    template<typename Unit> bool occursIn(const Form<Unit> &form, std::span<const Unit> text) const;

    bool m_wildcards = false;
    // A word with a lone surrogate has no UTF-8 form: no valid UTF-8 text
    // holds it.
    bool m_hasUtf8Form = true;
    Form<char16_t> m_utf16;
    Form<char8_t> m_utf8;
};
