#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class SyncService;

// The state of the cloud backup for the settings entry: the text after
// "Cloud backup", redrawn on every change of the service's status.
class CloudSyncStatus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A key of the translation table.
    Q_PROPERTY(QString textKey READ textKey NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
public:
    explicit CloudSyncStatus(QObject *parent = nullptr);
    CloudSyncStatus(SyncService &service, QObject *parent);

    QString textKey() const;
    bool failed() const;

signals:
    void changed();

private:
    SyncService &m_service;
};
