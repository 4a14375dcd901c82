/*
 * Copies the main database between two open connections and reports failures as DatabaseError,
 * read from the destination, where SQLite records backup errors.
 */
#include "storage/database_copy.h"

#include "storage/database_error.h"

#include <sqlite3.h>

namespace DatabaseCopy {

void copy(sqlite3 *source, sqlite3 *destination)
{
    sqlite3_backup *backup = sqlite3_backup_init(destination, "main", source, "main");
    if (!backup) {
        throw DatabaseError(sqlite3_extended_errcode(destination),
                            QString::fromUtf8(sqlite3_errmsg(destination)));
    }
    // -1 copies all pages in one call; full success is SQLITE_DONE, not SQLITE_OK.
    const int stepCode = sqlite3_backup_step(backup, -1);
    // Needed after a failed step too, since it frees the backup object.
    const int finishCode = sqlite3_backup_finish(backup);
    if (stepCode != SQLITE_DONE || finishCode != SQLITE_OK) {
        throw DatabaseError(sqlite3_extended_errcode(destination),
                            QString::fromUtf8(sqlite3_errmsg(destination)));
    }
}

} // namespace DatabaseCopy
