#pragma once

#include "editing/text_selection.h"

#include <QString>

class TextEditorController;

// One formatting edit of a text field: created for the field's controller, it
// captures the selection and the text around it; `execute` replaces the whole
// text with the edited one and collapses the selection at the new caret.
class BaseEditAction {
public:
    explicit BaseEditAction(TextEditorController &controller);
    virtual ~BaseEditAction();
    BaseEditAction(const BaseEditAction &) = delete;
    BaseEditAction &operator=(const BaseEditAction &) = delete;

    void execute();

protected:
    struct Result {
        QString text;
        qsizetype caret;
    };

    // The new text and caret offset of this kind of edit.
    virtual Result build() const = 0;
    void commit(qsizetype offset, const QString &text);
    // The selected text between `opening` and `closing`; the caret moves by
    // the length of `opening` from the base.
    Result wrapped(const QString &opening, const QString &closing) const;

    qsizetype base() const;
    const QString &before() const;
    const QString &selected() const;
    const QString &after() const;
    TextSelection selection() const;

private:
    TextEditorController &m_controller;
    TextSelection m_selection;
    QString m_before;
    QString m_selected;
    QString m_after;
};
