/*
 * Turns a membership into a row holding its two ids.
 */
#include "projects/kelo_card_project.h"

KeloCardProjectRowPartial KeloCardProject::toRow() const
{
    KeloCardProjectRowPartial row;
    row.keloCardId = keloCardId;
    row.projectId = projectId;
    return row;
}
