#pragma once

#include "editing/base_edit_action.h"

// Starts a list item ("* ") holding the selection. The marker goes where the
// caret is when the line before it is blank, otherwise onto a new line; a
// selected text ends its item with a line feed. The caret lands right after
// the marker (or after the selected text for a backward selection).
class InsertListAction : public BaseEditAction {
public:
    using BaseEditAction::BaseEditAction;

protected:
    Result build() const override;

private:
    bool lastLineOfBeforeIsBlank() const;
};
