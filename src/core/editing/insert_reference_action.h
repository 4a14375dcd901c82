#pragma once

#include "editing/base_edit_action.h"

// Wraps the selection in a reference; the caret lands just inside the opening pair.
class InsertReferenceAction : public BaseEditAction {
public:
    using BaseEditAction::BaseEditAction;

protected:
    Result build() const override;
};
