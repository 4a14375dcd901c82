/*
 * Puts a single "*" on both sides of the selection through wrapped().
 */
#include "editing/insert_italic_action.h"

BaseEditAction::Result InsertItalicAction::build() const
{
    return wrapped(QStringLiteral("*"), QStringLiteral("*"));
}
