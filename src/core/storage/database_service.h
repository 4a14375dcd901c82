#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class MyDatabase;

// Finding, copying, checking and replacing the database file.
class DatabaseService {
public:
    static QString getDatabaseFilePath();
    static std::unique_ptr<MyDatabase> constructDb(const QString &path = {});

    // True when the live database now holds the candidate's content; false when
    // the candidate was refused. Throws BackupToSelfException for an empty or
    // unreadable file. The live database is untouched unless it returns true.
    static bool replaceDatabase(const QString &path);
    // True when the file is accepted as a database of this application. The
    // check runs on a private copy: the file itself is never modified.
    static bool testValidDatabaseFile(const QString &path);
    static bool testBackupToSelf(const QString &path);
    // A consistent snapshot of the live database in the temporary directory.
    static QString copyDatabaseToTempDir(const QString &fileName);
    // A consistent snapshot of the live database at the given path.
    static void copyDatabaseTo(const QString &path);

    // For a worker thread, on a connection of its own to the database file at
    // livePath. replaceDatabaseFile decides and replaces as replaceDatabase
    // does; the thread of the live database then calls announceReplacement.
    static bool replaceDatabaseFile(const QString &livePath, const QString &path);
    // Validates the bytes like an imported file (InvalidBackupException when
    // refused), then replaces the content of the database at livePath in one step.
    static void replaceDatabaseFileByBytes(const QString &livePath, const QByteArray &bytes);
    static void copyDatabaseFileTo(const QString &livePath, const QString &path);
    // Tells every watched list of the live database that its content was replaced.
    static void announceReplacement();
};
