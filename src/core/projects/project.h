#pragma once

#include "cards/kelo_card.h"
#include "projects/tree_node.h"
#include "storage/rows.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A named collection of cards arranged in folders. Which cards belong to it
// is kept as membership rows; the tree only arranges them and is re-aligned
// with the membership by syncTreeWithCards. The tree operations change the
// tree in place; the caller saves the project afterwards.
struct Project {
    // New random id, the name trimmed, both times now, no folders.
    static Project fromName(const QString &name);
    // Throws std::invalid_argument when the tree text cannot be read.
    static Project fromRow(const ProjectRow &row, int count = 0);
    // Every save stamps the project as updated now.
    ProjectRowPartial toRow() const;
    QString toString() const;

    // Drops card nodes of cards that left the project and puts cards new to
    // it first in the "New added" folder, which moves to the top.
    QList<TreeNode> syncTreeWithCards(const QStringList &cardIds);
    void addNewFolder(const QString &title, const QString &description);
    // No folder with the id: no change.
    void editFolder(const QString &folderId, const QString &title, const QString &description);
    void removeEmptyFolder(const QString &folderId);
    void setFolderExpansion(const QString &folderId, bool expanded);
    // The new index counts after the removal. Indexes out of range throw
    // std::out_of_range and change nothing.
    void onFolderReorder(qsizetype oldIndex, qsizetype newIndex);
    void onCardReorder(qsizetype oldItemIndex, qsizetype oldFolderIndex, qsizetype newItemIndex,
                       qsizetype newFolderIndex);
    // Removes the first node of the card from every folder.
    void deleteKeloCardFromFolder(const QString &cardId);
    // Cards missing from the map are left out.
    QString toMarkdown(const QHash<QString, KeloCard> &cards) const;

    QString id;
    QString name;
    int count = 0;
    QList<TreeNode> tree;
    QDateTime createdAt;
    QDateTime updatedAt;
};
