/*
 * Defines a row of the tags tab and the model that holds these rows. The tags controller builds
 * the whole list and hands it over in setTags; views then read it through the roles.
 */
#pragma once

#include "ui/home/row_list_model.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One row of the tags tab.
struct ListedTag {
    // The key of the row: it identifies the tag across a rename.
    QString id;
    QString name;
    int count = 0;
    bool pinned = false;

    // Compares all four fields, so a change of the count or pin alone makes two rows differ.
    bool operator==(const ListedTag &other) const = default;
};

// The tags of the tags tab, their rows changed by tag id.
class TagListModel : public RowListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tags controller")
    Q_PROPERTY(int count READ count NOTIFY tagsChanged)
public:
    // Starts above Qt::UserRole, clear of the roles Qt itself uses.
    enum Role { IdRole = Qt::UserRole + 1, NameRole, CountRole, PinnedRole };

    explicit TagListModel(QObject *parent = nullptr);

    // A reference to the model's own list, whose content changes with the next setTags.
    const QList<ListedTag> &tags() const { return m_tags; }
    void setTags(const QList<ListedTag> &tags);
    int count() const { return int(m_tags.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void tagsChanged();

private:
    QList<ListedTag> m_tags;
};
