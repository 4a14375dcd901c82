#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

// The device's key/value settings: JSON values held in memory and saved as one
// JSON object to "settings.json" in the data directory.
//
// Reads come from memory. A write changes the memory at once and schedules a
// save; writes arriving before that save are saved together with it. Other
// processes (the command-line tool beside the application) write the same
// file: a save reads the file again under a lock file, puts in only the keys
// this store changed, and takes in the others' keys. The file is replaced
// atomically, so it is never left half-written. A file that cannot be read or
// is not a JSON object is moved aside and the store starts empty.
class SettingsStore : public QObject {
    Q_OBJECT
public:
    // How long a write waits before the file is saved, gathering later writes.
    static constexpr int flushDelayMs = 200;

    // A store over the given file, loaded at once.
    explicit SettingsStore(const QString &filePath, QObject *parent = nullptr);
    ~SettingsStore() override; // saves pending writes

    // The process-wide store over the data directory's settings file, loaded on
    // first use and saved when the application object goes away (or at exit).
    static SettingsStore &instance();
    // Loads the process-wide store now if that has not happened yet.
    static void initialise();
    // Saves and drops the process-wide store; the next use loads it again from
    // the data directory of that moment (tests point it at their own folder).
    static void resetInstance();

    static QString defaultFilePath();

    QString filePath() const;
    // The value under the key; undefined when the key was never written.
    QJsonValue value(const QString &key) const;
    // Replaces the value under the key (an undefined value removes the key).
    void write(const QString &key, const QJsonValue &value);
    // Saves pending writes now. False when the file could not be written:
    // the old file stays as it was and the writes stay pending (lastError()).
    bool flush();
    QString lastError() const { return m_lastError; }
    bool hasPendingWrites() const;

signals:
    // The file has been written.
    void flushed();
    // Writing the file failed; the message names the file and the reason.
    void saveFailed(const QString &message);

private:
    void load();
    // The file's object as another process may have left it; the values in
    // memory when it cannot be read.
    QJsonObject valuesOnDisk() const;
    void save();
    void setDamagedFileAside(const QString &reason);

    QString m_filePath;
    QJsonObject m_values;
    QTimer m_flushTimer;
    QSet<QString> m_changedKeys; // written since the last save
    QString m_lastError;
};
