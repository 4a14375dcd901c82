/*
 * Passes wrapped() an empty opening, so only "]]" is added after the selection.
 */
#include "editing/insert_right_pair_reference_action.h"

BaseEditAction::Result InsertRightPairReferenceAction::build() const
{
    return wrapped(QString(), QStringLiteral("]]"));
}
