/*
 * Turns a server listing into rows for QML: setFiles settles once per entry whether it is newer,
 * and data then answers from the stored rows.
 */
#include "backup_file_list_model.h"

BackupFileListModel::BackupFileListModel(QObject *parent) : QAbstractListModel(parent) {}

void BackupFileListModel::setFiles(const QList<WebdavEntry> &files, const IsNewer &isNewer)
{
    // The reset spans the clearing and the filling, so a view does not read a half-filled list.
    beginResetModel();
    m_rows.clear();
    for (const WebdavEntry &entry : files) {
        m_rows.append(Row{entry, isNewer(entry)});
    }
    endResetModel();
    emit countChanged();
}

QString BackupFileListModel::nameAt(int row) const
{
    // A row outside the list, such as -1, gives an empty name, which
    // CloudSyncController::restoreBackup takes as nothing to restore.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).entry.name : QString();
}

QString BackupFileListModel::timeText(const QDateTime &time)
{
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yy-MM-dd HH:mm:ss"))
                          : QStringLiteral("-");
}

int BackupFileListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is one of its rows, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BackupFileListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case NameRole:
        return row.entry.name;
    case TimeTextRole:
        return timeText(row.entry.lastModified);
    case NewerRole:
        return row.newer;
    default:
        return {};
    }
}

QHash<int, QByteArray> BackupFileListModel::roleNames() const
{
    return {{NameRole, "name"}, {TimeTextRole, "timeText"}, {NewerRole, "newer"}};
}
