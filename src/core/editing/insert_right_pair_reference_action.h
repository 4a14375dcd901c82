#pragma once

#include "editing/base_edit_action.h"

// Closes a freshly typed "[[" after the selection; the caret stays at the base.
class InsertRightPairReferenceAction : public BaseEditAction {
public:
    using BaseEditAction::BaseEditAction;

protected:
    Result build() const override;
};
