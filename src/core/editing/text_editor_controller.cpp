/*
 * Keeps text, selection and composing range together as one value, so that they change in a single
 * step. The setters build a complete new value, check any offsets they are given and hand it to
 * apply(), which alone stores it and emits changed(). Checking comes before storing, so a refused
 * call alters nothing and signals nothing.
 */
#include "editing/text_editor_controller.h"

#include <stdexcept>

namespace {

bool isOffsetIn(const QString &text, qsizetype offset)
{
    // -1 passes as "no selection", and an offset equal to the length is the place after the last
    // character.
    return offset >= -1 && offset <= text.size();
}

std::string rangeText(qsizetype first, qsizetype second, const QString &text)
{
    return std::to_string(first) + ", " + std::to_string(second) + " for a text of length " +
           std::to_string(text.size());
}

} // namespace

TextEditorController::TextEditorController(QObject *parent) : QObject(parent) {}

QString TextEditorController::text() const
{
    return m_value.text;
}

TextSelection TextEditorController::selection() const
{
    return m_value.selection;
}

qsizetype TextEditorController::composingStart() const
{
    return m_value.composingStart;
}

qsizetype TextEditorController::composingEnd() const
{
    return m_value.composingEnd;
}

bool TextEditorController::isComposing() const
{
    // An empty range such as 3, 3 is accepted by setValue() but does not count as composing.
    return m_value.composingStart >= 0 && m_value.composingEnd > m_value.composingStart;
}

void TextEditorController::setText(const QString &text)
{
    // The composing offsets left out here take their defaults of -1. Setting the same text again
    // still counts as a change if a selection or composing range was present.
    apply({text, TextSelection::collapsed(-1)});
}

void TextEditorController::setSelection(const TextSelection &selection)
{
    checkSelection(m_value.text, selection);
    // Working on a copy keeps the text and composing range, and leaves apply() the old value to
    // compare with.
    Value value = m_value;
    value.selection = selection;
    apply(value);
}

void TextEditorController::setValue(const QString &text, const TextSelection &selection,
                                    qsizetype composingStart, qsizetype composingEnd)
{
    // The offsets are checked against the new text, not the one still stored.
    checkSelection(text, selection);
    checkComposing(text, composingStart, composingEnd);
    apply({text, selection, composingStart, composingEnd});
}

QString TextEditorController::textBefore() const
{
    // The validity check matters: left(-1) would return the whole text.
    return m_value.selection.isValid() ? m_value.text.left(m_value.selection.start()) : QString();
}

QString TextEditorController::selectedText() const
{
    const TextSelection &selection = m_value.selection;
    return selection.isValid()
               ? m_value.text.sliced(selection.start(), selection.end() - selection.start())
               : QString();
}

QString TextEditorController::textAfter() const
{
    return m_value.selection.isValid() ? m_value.text.sliced(m_value.selection.end()) : QString();
}

void TextEditorController::checkSelection(const QString &text, const TextSelection &selection)
{
    if (!isOffsetIn(text, selection.baseOffset) || !isOffsetIn(text, selection.extentOffset)) {
        throw std::out_of_range("selection " +
                                rangeText(selection.baseOffset, selection.extentOffset, text));
    }
}

void TextEditorController::checkComposing(const QString &text, qsizetype start, qsizetype end)
{
    // Only both offsets at -1 mean none; a single -1 is refused.
    const bool none = start == -1 && end == -1;
    if (!none && (start < 0 || end < start || end > text.size())) {
        throw std::out_of_range("composing range " + rangeText(start, end, text));
    }
}

void TextEditorController::apply(const Value &value)
{
    // Stops the echo when a field that follows changed() reports the same value back.
    if (value == m_value) {
        return;
    }
    // Stored before the signal, so that slots read the new value.
    m_value = value;
    emit changed();
}
