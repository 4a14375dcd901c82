#pragma once

#include <QString>

// Where the application keeps its files. VINTREL_DATA_DIR overrides the
// platform's application data directory (tests, portable use).
namespace AppPaths {
QString dataDirectory();
void setDataDirectory(const QString &path);
QString tempDirectory();
// Files kept only to be quick, safe to delete: the platform's cache folder, or
// "cache" in the data directory when that is overridden.
QString cacheDirectory();
} // namespace AppPaths
