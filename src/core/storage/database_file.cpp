/*
 * Fixes the database path at the first call; later setDataDirectory calls don't move it.
 */
#include "storage/database_file.h"

#include "storage/app_paths.h"

#include <QDir>

namespace DatabaseFile {

QString path()
{
    static const QString cached = QDir(AppPaths::dataDirectory()).filePath(fileName);
    return cached;
}

} // namespace DatabaseFile
