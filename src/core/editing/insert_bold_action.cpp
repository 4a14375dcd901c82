/*
 * Puts "**" on both sides of the selection through wrapped().
 */
#include "editing/insert_bold_action.h"

BaseEditAction::Result InsertBoldAction::build() const
{
    return wrapped(QStringLiteral("**"), QStringLiteral("**"));
}
