#pragma once

#include <QObject>
#include <QString>

// The state of the cloud backup as the user sees it.
namespace SyncStatusNames {
Q_NAMESPACE

enum class SyncStatus {
    unset,       // not configured, or switched off
    connected,   // the server answered; the last backup or restore went through
    syncing,     // an upload is under way
    unconnected, // the server could not be reached, or the last backup failed
};
Q_ENUM_NS(SyncStatus)

// "unset", "connected", "syncing" or "unconnected".
QString name(SyncStatus status);
} // namespace SyncStatusNames

using SyncStatus = SyncStatusNames::SyncStatus;
