/*
 * Keeps settings in memory and merges the changed ones into a JSON file shared with other
 * processes. The constructor loads the file; write updates the memory, notes the key and starts
 * the timer, whose timeout calls flush. flush turns the exceptions of save into a signal, a stored
 * message and a false result. The set of changed keys links these steps: it decides whether flush
 * has work, which values save puts over those on disk, and what stays pending after a failure.
 */
#include "settings/settings_store.h"

#include "storage/app_paths.h"
#include "storage/file_target.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLockFile>
#include <memory>

namespace {
// How long a save waits for another process's save to finish.
constexpr int lockWaitMs = 5000;

std::unique_ptr<SettingsStore> &processStore()
{
    static std::unique_ptr<SettingsStore> store;
    return store;
}

void dropProcessStore()
{
    // Destroying the store runs its destructor, which flushes pending writes.
    processStore().reset();
}

// A name next to the settings file that no other file has yet.
QString freeDamagedPath(const QString &filePath)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString base = filePath + QStringLiteral(".damaged-") + stamp;
    QString candidate = base;
    // Several files may be set aside within one second; the second gets "-2" after the stamp, the
    // third "-3".
    for (int n = 2; QFileInfo::exists(candidate); ++n) {
        candidate = base + QLatin1Char('-') + QString::number(n);
    }
    return candidate;
}
} // namespace

SettingsStore::SettingsStore(const QString &filePath, QObject *parent)
    : QObject(parent), m_filePath(filePath)
{
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(flushDelayMs);
    connect(&m_flushTimer, &QTimer::timeout, this, &SettingsStore::flush);
    load();
}

SettingsStore::~SettingsStore()
{
    flush();
}

SettingsStore &SettingsStore::instance()
{
    std::unique_ptr<SettingsStore> &store = processStore();
    if (!store) {
        // Runs again after resetInstance, with the default path of that moment, whereas the static
        // below registers the clean-up only once.
        store = std::make_unique<SettingsStore>(defaultFilePath());
        // Save before the event dispatcher goes away with the application object.
        [[maybe_unused]] static const bool dropsWithApplication =
            (qAddPostRoutine(dropProcessStore), true);
    }
    return *store;
}

void SettingsStore::initialise()
{
    instance();
}

void SettingsStore::resetInstance()
{
    dropProcessStore();
}

QString SettingsStore::defaultFilePath()
{
    return QDir(AppPaths::dataDirectory()).filePath(QStringLiteral("settings.json"));
}

QString SettingsStore::filePath() const
{
    return m_filePath;
}

QJsonValue SettingsStore::value(const QString &key) const
{
    return m_values.value(key);
}

void SettingsStore::write(const QString &key, const QJsonValue &value)
{
    m_values.insert(key, value);
    // Noted for a removal too: the key is then missing from m_values, and save must still delete
    // it from the file.
    m_changedKeys.insert(key);
    // Not restarted by later writes: a steady stream of writes still reaches the file.
    if (!m_flushTimer.isActive()) {
        m_flushTimer.start();
    }
}

bool SettingsStore::flush()
{
    // This save covers everything pending, so the scheduled one is not needed. After a failure the
    // timer stays stopped until the next write starts it.
    m_flushTimer.stop();
    if (m_changedKeys.isEmpty()) {
        return true;
    }
    // Comes before save because the lock file is created in the same directory.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    try {
        save();
    } catch (const std::runtime_error &error) {
        m_lastError = QString::fromUtf8(error.what());
        qWarning().noquote() << m_lastError;
        emit saveFailed(m_lastError);
        return false;
    }
    m_lastError.clear();
    emit flushed();
    return true;
}

void SettingsStore::save()
{
    // Held until the function returns, so that reading, merging and writing count as one step.
    // Otherwise a save by another process between the read and the write would be lost.
    QLockFile lock(m_filePath + QStringLiteral(".lock"));
    if (!lock.tryLock(lockWaitMs)) {
        const QString reason = lock.error() == QLockFile::LockFailedError
                                   ? QStringLiteral("another program keeps it locked")
                                   : QStringLiteral("cannot create its lock file");
        throw std::runtime_error(
            QStringLiteral("Cannot write %1: %2").arg(m_filePath, reason).toStdString());
    }
    // Starts from the file, not from memory: if memory has a=1 and a changed b=2 while the file
    // has a=5 and b=1, the result is a=5 and b=2.
    QJsonObject merged = valuesOnDisk();
    for (const QString &key : std::as_const(m_changedKeys)) {
        merged.insert(key, m_values.value(key)); // an undefined value removes the key
    }
    FileTarget::writeBytes(m_filePath, QJsonDocument(merged).toJson());
    // Reached only when writing did not throw, so a failed save leaves the keys pending. Taking
    // the merged object also brings the other processes' values into memory.
    m_values = merged;
    m_changedKeys.clear();
}

QJsonObject SettingsStore::valuesOnDisk() const
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        // Covers the first save, when there is no file yet.
        return m_values;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    return error.error == QJsonParseError::NoError && document.isObject() ? document.object()
                                                                          : m_values;
}

bool SettingsStore::hasPendingWrites() const
{
    return !m_changedKeys.isEmpty();
}

void SettingsStore::load()
{
    QFile file(m_filePath);
    // A missing file is the normal first start, not damage, so nothing is moved or reported.
    if (!file.exists()) {
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        setDamagedFileAside(file.errorString());
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Closed before the file may be renamed, since Windows can refuse to rename an open file.
    file.close();
    if (error.error != QJsonParseError::NoError) {
        setDamagedFileAside(error.errorString());
    } else if (!document.isObject()) {
        setDamagedFileAside(QStringLiteral("not a JSON object"));
    } else {
        m_values = document.object();
    }
}

void SettingsStore::setDamagedFileAside(const QString &reason)
{
    // QFile::rename does not replace an existing file, so the target name must be free.
    const QString asidePath = freeDamagedPath(m_filePath);
    const QString outcome = QFile::rename(m_filePath, asidePath)
                                ? QStringLiteral("moved it to %1").arg(asidePath)
                                : QStringLiteral("could not move it aside");
    qWarning().noquote() << QStringLiteral("Settings file %1 is damaged (%2); %3 and started "
                                           "from defaults")
                                .arg(m_filePath, reason, outcome);
}
