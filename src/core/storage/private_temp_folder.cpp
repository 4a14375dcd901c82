#include "storage/private_temp_folder.h"

#include "storage/app_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>

namespace {
const QString lockName = QStringLiteral(".in-use");

QString lockPath(const QString &folder)
{
    return QDir(folder).filePath(lockName);
}
} // namespace

PrivateTempFolder::PrivateTempFolder(const QString &prefix)
{
    QTemporaryDir folder(QDir(root()).filePath(prefix + QStringLiteral("-XXXXXX")));
    if (!folder.isValid()) {
        throw std::runtime_error(QStringLiteral("Cannot create a temporary folder in %1: %2")
                                     .arg(root(), folder.errorString())
                                     .toStdString());
    }
    m_lock = std::make_unique<QLockFile>(lockPath(folder.path()));
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        throw std::runtime_error(
            QStringLiteral("Cannot lock the temporary folder %1").arg(folder.path()).toStdString());
    }
    folder.setAutoRemove(false);
    m_path = folder.path();
}

PrivateTempFolder::~PrivateTempFolder()
{
    m_lock->unlock();
    QDir(m_path).removeRecursively();
}

QString PrivateTempFolder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

QString PrivateTempFolder::root()
{
    const QString path = QDir(AppPaths::dataDirectory()).filePath(QStringLiteral("tmp"));
    QDir().mkpath(path);
    return path;
}

void PrivateTempFolder::removeLeftovers()
{
    const QDir folder(root());
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QLockFile lock(lockPath(entry.filePath()));
        lock.setStaleLockTime(0);
        // Taken only when no running process holds it (a dead owner's lock is stale).
        if (lock.tryLock(0)) {
            lock.unlock();
            QDir(entry.filePath()).removeRecursively();
        }
    }
}
