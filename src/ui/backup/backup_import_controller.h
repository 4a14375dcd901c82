#pragma once

#include "file_job_controller.h"

#include <QStringList>

// Puts a backup file in place of the live database: picked in the open-file
// dialog (the desktops' settings entry "Import backup") or shared to the
// application (phones). The file is checked on a private copy and copied in
// off the interface thread; a refused file changes nothing.
class BackupImportController : public FileJobController {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit BackupImportController(QObject *parent = nullptr);

    Q_INVOKABLE void importBackup();
    // One delivery of files shared to the application: the first is imported.
    Q_INVOKABLE void importSharedFiles(const QStringList &paths);
    void importFile(const QString &path);
};
