#pragma once

#include <QString>

// True when name can only name a file directly inside a folder: not empty, not "." or "..",
// and free of path separators ("/" and "\") and NUL characters.
bool isPlainFileName(const QString &name);
