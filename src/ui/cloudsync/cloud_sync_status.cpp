/*
 * Offers the service's status to QML without keeping a copy: both properties ask the service when
 * read, and its statusChanged is passed on as changed.
 */
#include "cloud_sync_status.h"

#include "sync/sync_service.h"
#include "sync_status_texts.h"

// QML creates the object through this constructor, which uses the application's service.
CloudSyncStatus::CloudSyncStatus(QObject *parent) : CloudSyncStatus(SyncService::instance(), parent)
{
}

CloudSyncStatus::CloudSyncStatus(SyncService &service, QObject *parent)
    : QObject(parent), m_service(service)
{
    connect(&m_service, &SyncService::statusChanged, this, &CloudSyncStatus::changed);
}

QString CloudSyncStatus::textKey() const
{
    return SyncStatusTexts::statusKey(m_service.getSyncStatus());
}

bool CloudSyncStatus::failed() const
{
    return m_service.getSyncStatus() == SyncStatus::unconnected;
}
