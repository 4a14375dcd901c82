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

void setDataDirectory(const QString &path)
{
    overriddenDataDirectory() = path;
}

QString tempDirectory()
{
    return QDir::tempPath();
}

} // namespace AppPaths
