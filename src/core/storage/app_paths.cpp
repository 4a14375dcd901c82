/*
 * Picks the data, cache and temporary folders, creating those it builds itself. The path given to
 * setDataDirectory comes first, then the environment variable, then the platform's folder. Nothing
 * is cached here, so a new override applies from the next call.
 */
#include "storage/app_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString &overriddenDataDirectory()
{
    static QString path;
    return path;
}
} // namespace

namespace AppPaths {

QString dataDirectory()
{
    QString path = overriddenDataDirectory();
    if (path.isEmpty()) {
        path = qEnvironmentVariable("VINTREL_DATA_DIR");
    }
    if (path.isEmpty()) {
        path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    QDir().mkpath(path);
    return QDir(path).absolutePath();
}

QString cacheDirectory()
{
    // Mirrors the two override checks in dataDirectory; if they differed, the cache could land
    // outside an overridden data folder.
    const bool overridden =
        !overriddenDataDirectory().isEmpty() || !qEnvironmentVariableIsEmpty("VINTREL_DATA_DIR");
    const QString path = overridden
                             ? QDir(dataDirectory()).filePath(QStringLiteral("cache"))
                             : QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(path);
    return QDir(path).absolutePath();
}

void setDataDirectory(const QString &path)
{
    // An empty path removes the override again.
    overriddenDataDirectory() = path;
}

QString tempDirectory()
{
    // A TMPDIR that does not exist makes Qt answer "" (the working directory).
    const QString system = QDir::tempPath();
    if (!system.isEmpty() && QDir(system).exists()) {
        return system;
    }
    const QString own = QDir(dataDirectory()).filePath(QStringLiteral("tmp"));
    QDir().mkpath(own);
    return own;
}

} // namespace AppPaths
