#pragma once

#include <QString>

// The application's database file, "vintrel.db" in the data directory.
namespace DatabaseFile {
inline const QString fileName = QStringLiteral("vintrel.db");
// Computed on first request, then kept for the process.
QString path();
} // namespace DatabaseFile
