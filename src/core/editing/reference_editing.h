#pragma once

#include "editing/text_selection.h"

#include <QString>
#include <optional>

// Where a card reference ("[[" title "]]") is being typed in a text, and how
// choosing a title fills it in. The caret is the selection's extent: "the text
// before the caret" is the text before the extent, which for a collapsed
// selection is the text before its start. A selection that is invalid or
// reaches beyond the text has no caret: the answers are none or false.
class ReferenceEditing {
public:
    struct Choice {
        QString text;
        qsizetype caret;
    };

    // For a collapsed selection between a "[[" and a "]]" on the same line:
    // the text from just after the last "[[" before the caret up to the first
    // "]]" after it.
    static std::optional<QString> textInsideReference(const QString &text,
                                                      const TextSelection &selection);
    // Whether the caret is out of the reference being typed: the text before
    // it holds no "[[", or the part from its last "[[" on holds a "]]".
    static bool caretLeftReference(const QString &text, const TextSelection &selection);
    // The title typed so far: the text from just after the last "[[" before
    // the caret up to the caret; none without a "[[".
    static std::optional<QString> suggestionQuery(const QString &text,
                                                  const TextSelection &selection);
    // The text with `title` put between the last "[[" before the caret and the
    // first "]]" after it, replacing what stood there; the caret goes right
    // after that "]]". None when either pair is missing.
    static std::optional<Choice>
    chooseSuggestion(const QString &text, const TextSelection &selection, const QString &title);
    // Whether the text before the selection's start ends with "[[".
    static bool endsWithOpeningPair(const QString &text, const TextSelection &selection);

private:
    static bool isUsable(const QString &text, const TextSelection &selection);
    static qsizetype lastOpeningBeforeCaret(const QString &text, const TextSelection &selection);
    static qsizetype firstClosingAfterCaret(const QString &text, const TextSelection &selection);
};
