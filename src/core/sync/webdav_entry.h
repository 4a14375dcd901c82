#pragma once

#include <QDateTime>
#include <QString>

// One file of the backup folder as the server lists it.
struct WebdavEntry {
    QString name;           // the file name, percent-decoded
    QString path;           // the decoded path on the server
    QDateTime lastModified; // invalid when the server did not report it
};
