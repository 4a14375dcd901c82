#pragma once

#include <QString>

// Where the application keeps its files. VINTREL_DATA_DIR overrides the
// platform's application data directory (tests, portable use).
namespace AppPaths {
QString dataDirectory();
void setDataDirectory(const QString &path);
QString tempDirectory();
} // namespace AppPaths
