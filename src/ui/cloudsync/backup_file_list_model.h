#pragma once

#include "sync/webdav_entry.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The copies on the server in the restore dialog, newest first: the name,
// the server's time of the copy, and whether it is newer than this device's
// last upload (shown in amber).
class BackupFileListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the cloud backup screen's controller")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role { NameRole = Qt::UserRole + 1, TimeTextRole, NewerRole };
    using IsNewer = std::function<bool(const WebdavEntry &)>;

    explicit BackupFileListModel(QObject *parent = nullptr);

    // A fresh listing: each opening of the dialog shows a new one.
    void setFiles(const QList<WebdavEntry> &files, const IsNewer &isNewer);
    QString nameAt(int row) const;
    // "yy-MM-dd HH:mm:ss" in local time; "-" when the server gave no time.
    static QString timeText(const QDateTime &time);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Row {
        WebdavEntry entry;
        bool newer = false;
    };
    QList<Row> m_rows;
};
