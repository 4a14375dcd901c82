#pragma once

#include "cards/kelo_card.h"
#include "projects/tree_node.h"
#include "ui/projects/keyed_list_model.h"

#include <QHash>
#include <QtQml/qqmlregistration.h>

// One row of a project's folder screen: a folder's header, one of its cards,
// or the hint shown in an empty folder.
struct FolderRow {
    enum class Kind { folder, card, emptyHint };

    QString id; // unique among the rows
    Kind kind = Kind::folder;
    int folderIndex = 0;
    int itemIndex = -1; // a card's place among its folder's card nodes
    QString folderId;
    QString cardId;
    QString title;     // the folder's name or the card's title
    QString text;      // the folder's description or the card's compact content
    int cardCount = 0; // a folder's card nodes
    bool expanded = true;
    bool lastInFolder = false;

    bool operator==(const FolderRow &other) const = default;
};

// A project's folders as one list: each folder's header, then, while it is
// open, its cards (or the hint of an empty folder). Views drag and drop by
// these rows; the rows tell which folder and place each one stands for.
class ProjectFolderModel : public KeyedListModel<FolderRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the project's controller")
    Q_PROPERTY(int count READ count NOTIFY rowsChanged)
public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        FolderIndexRole,
        ItemIndexRole,
        FolderIdRole,
        CardIdRole,
        TitleRole,
        TextRole,
        CardCountRole,
        ExpandedRole,
        LastInFolderRole,
    };

    explicit ProjectFolderModel(QObject *parent = nullptr);

    // The rows of the tree; card nodes without a card in the map are left out.
    void setTree(const QList<TreeNode> &tree, const QHash<QString, KeloCard> &cards);
    int count() const { return int(rows().size()); }
    // The row, or null when there is none.
    const FolderRow *at(int row) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void rowsChanged();
};
