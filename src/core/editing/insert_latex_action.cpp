/*
 * Puts "$$" on both sides of the selection through wrapped().
 */
#include "editing/insert_latex_action.h"

BaseEditAction::Result InsertLatexAction::build() const
{
    return wrapped(QStringLiteral("$$"), QStringLiteral("$$"));
}
