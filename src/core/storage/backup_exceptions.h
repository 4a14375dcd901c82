#pragma once

#include <QtGlobal>
#include <stdexcept>

// A file offered for import is empty or unreadable: what a phone delivers when
// a backup is shared from this application back to itself.
class BackupToSelfException : public std::runtime_error {
public:
    BackupToSelfException()
        : std::runtime_error(
              QT_TRANSLATE_NOOP("Messages", "Please share backup file to other targets"))
    {
    }
};

// Bytes offered as a database are not a database of this application.
class InvalidBackupException : public std::runtime_error {
public:
    InvalidBackupException()
        : std::runtime_error(QT_TRANSLATE_NOOP("Messages", "Not valid backup file of vintrel"))
    {
    }
};

// A database of this application, written by a newer version of it: its
// tables may hold what this version would drop or misread.
class NewerBackupException : public std::runtime_error {
public:
    NewerBackupException()
        : std::runtime_error(
              QT_TRANSLATE_NOOP("Messages", "This backup was made by a newer version of vintrel; "
                                            "update vintrel to import it"))
    {
    }
};
