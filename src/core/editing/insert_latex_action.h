#pragma once

#include "editing/base_edit_action.h"

// Wraps the selection in formula markers; the caret lands just inside the opening one.
class InsertLatexAction : public BaseEditAction {
public:
    using BaseEditAction::BaseEditAction;

protected:
    Result build() const override;
};
