#pragma once

#include "storage/subscription.h"

#include <QObject>

class MyDatabase;
class SyncService;

// The cloud backup of the running application. Every change of the database
// asks for an upload: a saved card, a deleted one, the trash, tags, projects,
// an import, and changes learnt from another program. The service uploads
// only while backup is on and connected; requests arriving during an upload
// merge into one more. Every failure the service reports is shown in the red
// message bar.
class AutomaticCloudBackup : public QObject {
    Q_OBJECT
public:
    AutomaticCloudBackup(MyDatabase &database, SyncService &service, QObject *parent = nullptr);

private:
    Subscription m_changes;
};
