#pragma once

#include "storage/private_temp_folder.h"
#include "storage/sqlite_connection.h"

#include <QByteArray>
#include <QString>
#include <memory>

// A database offered to replace the live one (an imported file, a downloaded
// backup), copied into a private folder and checked there, so neither the
// check nor the upgrade ever touches the offered file.
//
// The copy is read through SQLite: a "-wal" beside the file is taken along
// (its newest rows are part of the database) and a hot "-journal" is rolled
// back. The copy is accepted only if it is a database of this application: it
// has the card table, passes SQLite's integrity check, is not from a newer
// schema version, and after the upgrade has every table, column and index of
// this version. It is then in rollback-journal mode, so copying it into the
// live database leaves the live database in the journal mode it had.
class BackupCandidate {
public:
    static std::unique_ptr<BackupCandidate> fromFile(const QString &path);
    static std::unique_ptr<BackupCandidate> fromBytes(const QByteArray &bytes);

    // Throws InvalidBackupException or NewerBackupException when refused.
    void validate();
    SqliteConnection &connection() { return *m_connection; }

private:
    BackupCandidate();
    void open();
    QString copyPath() const;

    PrivateTempFolder m_folder;
    std::unique_ptr<SqliteConnection> m_connection;
};
