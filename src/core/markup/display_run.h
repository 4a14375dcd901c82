#pragma once

#include <QString>
#include <QtGlobal>

// One piece of a card's content as a display shows it: a renderer paints the
// runs in order and needs no knowledge of the markup. Runs cover the content
// without gaps or overlaps, in order; [rawStart, rawEnd) is the part of the
// raw content a run stands for, so copying can map a display selection back
// to the raw markup. A non-empty `text` has as many characters as that range,
// its character i standing for raw offset rawStart + i.
struct DisplayRun {
    enum class Kind {
        Text,       // literal text
        Marker,     // "**" or "*" of a bold or italic span
        ListMarker, // line breaks, indentation and the bullet "• " standing for "* "
        Reference,  // "[[title]]", in the accent colour
        Formula,    // "$$formula$$"
    };

    Kind kind = Kind::Text;
    bool bold = false;
    bool italic = false;
    QString text;
    qsizetype rawStart = 0;
    qsizetype rawEnd = 0;

    // A marker away from the selection: displays nothing (its text is empty)
    // while still standing for its raw characters.
    bool hidden = false;

    // The title between the brackets of a reference.
    QString referenceTitle;

    // Formulas: the source between the dollar pairs, and whether it stands on
    // lines of its own (display style) or inline (text style).
    QString formula;
    bool isBlock = false;
    // Typeset the formula, standing for the whole raw range; otherwise show `text`.
    bool typeset = false;
    // Shown instead when typesetting fails; its character i stands for raw
    // offset fallbackRawStart + i.
    QString fallbackText;
    qsizetype fallbackRawStart = 0;

    qsizetype rawLength() const { return rawEnd - rawStart; }
    bool operator==(const DisplayRun &other) const = default;
};

Q_DECLARE_TYPEINFO(DisplayRun, Q_RELOCATABLE_TYPE);
