#pragma once

class QObject;

// Connects the cloud backup of the running application for as long as the
// owner lives: each change of the database uploads when backup is on, and the
// saved configuration connects in the background.
void startCloudBackup(QObject *owner);
