#pragma once

#include <QString>

struct sqlite3;

// Copies the whole content of one open database into another with SQLite's
// online backup: the destination changes in one transaction or not at all.
namespace DatabaseCopy {
void copy(sqlite3 *source, sqlite3 *destination);
}
