#pragma once

#include "file_job_controller.h"

// The settings entry "Export backup": a consistent copy of the database file,
// saved where the user chooses (desktops) or handed to the share sheet
// (phones), made off the interface thread.
class BackupExportController : public FileJobController {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit BackupExportController(QObject *parent = nullptr);

    Q_INVOKABLE void exportBackup();
};
