#pragma once

#include "sync/webdav_entry.h"

#include <QList>
#include <QString>

// How an operation of the cloud backup ended.
struct SyncOutcome {
    bool ok = false;
    QString error;            // what failed, for the log and the command line
    QString message;          // what the user is told when it is more than a failed backup
    QString file;             // the name of the uploaded copy
    int kept = 0;             // copies in the folder after the clean-up
    QList<WebdavEntry> files; // the listed copies, newest first

    static SyncOutcome failure(const QString &error)
    {
        SyncOutcome outcome;
        outcome.error = error;
        return outcome;
    }
};
