#pragma once

#include "editing/text_selection.h"

#include <QMetaType>
#include <QString>
#include <QTest>

Q_DECLARE_METATYPE(TextSelection)

inline char *toString(const TextSelection &selection)
{
    return QTest::toString(QStringLiteral("TextSelection(%1, %2)")
                               .arg(selection.baseOffset)
                               .arg(selection.extentOffset));
}

// A text with its selection written into it: "^" marks the base and "|" the
// extent; a lone "|" is a collapsed selection; no mark is no selection.
// "a ^word| b" is "word" selected forwards, "a |word^ b" backwards.
struct MarkedText {
    QString text;
    TextSelection selection;
};

inline MarkedText parseMarks(const QString &marked)
{
    MarkedText result;
    for (const QChar c : marked) {
        if (c == u'^') {
            result.selection.baseOffset = result.text.size();
        } else if (c == u'|') {
            result.selection.extentOffset = result.text.size();
        } else {
            result.text += c;
        }
    }
    if (result.selection.baseOffset < 0) {
        result.selection.baseOffset = result.selection.extentOffset;
    }
    return result;
}

// The text with "|" at the caret, the form the expectations are written in.
// A caret outside the text is written after it, so that a wrong offset shows
// in the comparison instead of crashing the test.
inline QString withCaret(const QString &text, qsizetype caret)
{
    if (caret < 0 || caret > text.size()) {
        return text + QStringLiteral(" (caret at %1)").arg(caret);
    }
    return text.first(caret) + u'|' + text.sliced(caret);
}
