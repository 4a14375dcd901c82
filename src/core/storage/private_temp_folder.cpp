/*
 * Gives each object a uniquely named folder and holds a lock file inside it until destruction,
 * when lock and folder are removed. removeLeftovers() looks at the sibling folders under root()
 * and uses the same lock to tell abandoned ones from those in use.
 */
#include "storage/private_temp_folder.h"

#include "storage/app_paths.h"

#include <QDateTime>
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

// No running process holds the folder: its lock can be taken (a dead owner's
// lock is stale), or the lock file names no owner and is old (its process was
// killed between creating the file and writing its name into it).
bool isAbandoned(const QString &folder)
{
    QLockFile lock(lockPath(folder));
    // Zero turns off the age test, so a lock that a live process has held for hours does not count
    // as stale.
    lock.setStaleLockTime(0);
    // This also succeeds when the folder has no lock file at all, so such a folder counts as
    // abandoned.
    if (lock.tryLock(0)) {
        lock.unlock();
        return true;
    }
    qint64 pid = 0;
    QString host;
    QString application;
    const QDateTime written = QFileInfo(lockPath(folder)).lastModified();
    // An unreadable lock file written 30 seconds ago keeps its folder; after 61 seconds the folder
    // may go.
    return !lock.getLockInfo(&pid, &host, &application) &&
           written.secsTo(QDateTime::currentDateTime()) > 60;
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
    // Only now does this object take over the cleanup. Until here, an exception lets QTemporaryDir
    // delete the folder itself.
    folder.setAutoRemove(false);
    m_path = folder.path();
}

PrivateTempFolder::~PrivateTempFolder()
{
    // The lock goes first, because Windows refuses to delete a file that is still open.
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
        if (isAbandoned(entry.filePath())) {
            QDir(entry.filePath()).removeRecursively();
        }
    }
}
