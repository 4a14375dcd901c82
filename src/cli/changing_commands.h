#pragma once

#include <QString>

// Which commands change the data, for what must come with them.
namespace ChangingCommands {

// After these the data may differ: a cloud backup follows them.
bool changesData(const QString &command);

// These change what they first read from the database. Each runs in one
// write transaction: another process's write can neither come between the
// reading and the writing nor be overwritten by what was read before it.
bool changesWhatItReads(const QString &command);

} // namespace ChangingCommands
