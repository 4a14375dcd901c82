/*
 * Puts "[[" before the selection and "]]" after it through wrapped().
 */
#include "editing/insert_reference_action.h"

BaseEditAction::Result InsertReferenceAction::build() const
{
    return wrapped(QStringLiteral("[["), QStringLiteral("]]"));
}
