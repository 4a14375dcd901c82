#pragma once

#include "editing/text_selection.h"

#include <QObject>
#include <QString>

// The editable value of a text field: its text, selection and input-method
// composing range. The field reports every change through setValue; code
// changes the value through setValue, setText or setSelection and the field
// follows `changed`. Offsets beyond the text are refused with
// std::out_of_range and leave the value as it was.
class TextEditorController : public QObject {
    Q_OBJECT

public:
    explicit TextEditorController(QObject *parent = nullptr);

    QString text() const;
    TextSelection selection() const;
    qsizetype composingStart() const; // -1 when there is no composing range
    qsizetype composingEnd() const;   // -1 when there is no composing range
    bool isComposing() const;         // the composing range is not empty

    // The selection becomes invalid (collapsed at -1) and the composing range none.
    void setText(const QString &text);
    void setSelection(const TextSelection &selection);
    // The composing range is -1, -1 (none) or lies within the text.
    void setValue(const QString &text, const TextSelection &selection,
                  qsizetype composingStart = -1, qsizetype composingEnd = -1);

    // Parts of the text around a valid selection; empty for an invalid one.
    QString textBefore() const;
    QString selectedText() const;
    QString textAfter() const;

signals:
    // After every change of text, selection or composing range; not when a
    // setter leaves all three as they were.
    void changed();

private:
    struct Value {
        QString text;
        TextSelection selection;
        qsizetype composingStart = -1;
        qsizetype composingEnd = -1;

        bool operator==(const Value &) const = default;
    };

    static void checkSelection(const QString &text, const TextSelection &selection);
    static void checkComposing(const QString &text, qsizetype start, qsizetype end);
    void apply(const Value &value);

    Value m_value;
};
