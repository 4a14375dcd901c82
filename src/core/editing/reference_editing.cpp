/*
 * Finds the reference around the caret by plain searches for bracket pairs, without parsing the
 * markup. The public queries first pass the selection through isUsable(), because the search
 * helpers and the slices rely on offsets within the text. They then look backwards from the extent
 * for "[[" and, where the end matters, forwards for "]]". Nothing is stored between calls.
 */
#include "editing/reference_editing.h"

namespace {

const QString openingPair = QStringLiteral("[[");
const QString closingPair = QStringLiteral("]]");

} // namespace

std::optional<QString> ReferenceEditing::textInsideReference(const QString &text,
                                                             const TextSelection &selection)
{
    if (!isUsable(text, selection) || !selection.isCollapsed()) {
        return std::nullopt;
    }
    const qsizetype opening = lastOpeningBeforeCaret(text, selection);
    const qsizetype closing = firstClosingAfterCaret(text, selection);
    if (opening < 0 || closing < 0) {
        return std::nullopt;
    }
    const qsizetype innerStart = opening + openingPair.size();
    const QString inner = text.sliced(innerStart, closing - innerStart);
    // The two searches ignore line breaks, so a pair closed on a later line is turned down here.
    if (inner.contains(u'\n')) {
        return std::nullopt;
    }
    return inner;
}

bool ReferenceEditing::caretLeftReference(const QString &text, const TextSelection &selection)
{
    if (!isUsable(text, selection)) {
        return false;
    }
    const qsizetype opening = lastOpeningBeforeCaret(text, selection);
    // With "[[ab]]", a caret at 5 sees "[[ab]" and is still inside; at 6 it sees the whole "]]"
    // and has left.
    return opening < 0 ||
           text.sliced(opening, selection.extentOffset - opening).contains(closingPair);
}

std::optional<QString> ReferenceEditing::suggestionQuery(const QString &text,
                                                         const TextSelection &selection)
{
    if (!isUsable(text, selection)) {
        return std::nullopt;
    }
    const qsizetype opening = lastOpeningBeforeCaret(text, selection);
    if (opening < 0) {
        return std::nullopt;
    }
    const qsizetype queryStart = opening + openingPair.size();
    return text.sliced(queryStart, selection.extentOffset - queryStart);
}

std::optional<ReferenceEditing::Choice>
ReferenceEditing::chooseSuggestion(const QString &text, const TextSelection &selection,
                                   const QString &title)
{
    if (!isUsable(text, selection)) {
        return std::nullopt;
    }
    const qsizetype opening = lastOpeningBeforeCaret(text, selection);
    const qsizetype closing = firstClosingAfterCaret(text, selection);
    if (opening < 0 || closing < 0) {
        return std::nullopt;
    }
    // For "a [[b]] c" with the caret at 5 and the title "Tree", opening is 2 and closing 5. The
    // head becomes "a [[Tree" (8 characters), the text "a [[Tree]] c" and the caret 10.
    const QString head = text.first(opening + openingPair.size()) + title;
    return Choice{head + text.sliced(closing), head.size() + closingPair.size()};
}

bool ReferenceEditing::endsWithOpeningPair(const QString &text, const TextSelection &selection)
{
    // Measured from the start, not the extent, so a forward selection right after "[[" also
    // counts.
    return isUsable(text, selection) && text.first(selection.start()).endsWith(openingPair);
}

bool ReferenceEditing::isUsable(const QString &text, const TextSelection &selection)
{
    // Both offsets are then between 0 and the text's length, which first() and sliced() require.
    return selection.isValid() && selection.end() <= text.size();
}

// The offset of the last "[[" that ends at or before the caret, or -1.
qsizetype ReferenceEditing::lastOpeningBeforeCaret(const QString &text,
                                                   const TextSelection &selection)
{
    // Cutting the text at the caret first keeps out a "[[" that the caret splits; in "[[[" with
    // the caret at 3 the answer is 1.
    return text.first(selection.extentOffset).lastIndexOf(openingPair);
}

// The offset of the first "]]" that starts at or after the caret, or -1.
qsizetype ReferenceEditing::firstClosingAfterCaret(const QString &text,
                                                   const TextSelection &selection)
{
    return text.indexOf(closingPair, selection.extentOffset);
}
