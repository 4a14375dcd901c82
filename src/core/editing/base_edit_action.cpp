#include "editing/base_edit_action.h"

#include "editing/text_editor_controller.h"

namespace {

// A field that has no selection yet (the user taps a formatting button before
// placing the caret) edits as if the caret were at the end of the text.
TextSelection usableSelection(const TextEditorController &controller)
{
    const TextSelection selection = controller.selection();
    return selection.isValid() ? selection : TextSelection::collapsed(controller.text().size());
}

} // namespace

BaseEditAction::BaseEditAction(TextEditorController &controller)
    : m_controller(controller), m_selection(usableSelection(controller))
{
    const QString text = controller.text();
    m_before = text.left(m_selection.start());
    m_selected = text.sliced(m_selection.start(), m_selection.end() - m_selection.start());
    m_after = text.sliced(m_selection.end());
}

BaseEditAction::~BaseEditAction() = default;

void BaseEditAction::execute()
{
    const Result result = build();
    commit(result.caret, result.text);
}

void BaseEditAction::commit(qsizetype offset, const QString &text)
{
    m_controller.setValue(text, TextSelection::collapsed(offset));
}

BaseEditAction::Result BaseEditAction::wrapped(const QString &opening, const QString &closing) const
{
    return {m_before + opening + m_selected + closing + m_after, base() + opening.size()};
}

qsizetype BaseEditAction::base() const
{
    return m_selection.baseOffset;
}

const QString &BaseEditAction::before() const
{
    return m_before;
}

const QString &BaseEditAction::selected() const
{
    return m_selected;
}

const QString &BaseEditAction::after() const
{
    return m_after;
}

// The selection the action edits: the field's, or the caret at the end of the
// text when the field had none.
TextSelection BaseEditAction::selection() const
{
    return m_selection;
}
