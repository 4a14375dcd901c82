/*
 * Creates projects, converts them to and from rows, rearranges their folders and writes them out
 * as Markdown. The tree has two levels here: folders at the top and card nodes as their children.
 * The editing methods touch only this tree, not the memberships, so syncTreeWithCards() has the
 * last word on which cards appear.
 */
#include "projects/project.h"

#include "storage/random_id.h"

#include <QSet>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace {
QList<TreeNode> cardNodes(const QStringList &cardIds)
{
    QList<TreeNode> nodes;
    nodes.reserve(cardIds.size());
    for (const QString &id : cardIds) {
        nodes.append(TreeNode::card(id));
    }
    return nodes;
}

TreeNode newAddedFolder()
{
    return TreeNode(TreeNode::folderType, std::nullopt,
                    QJsonObject{{TreeNode::titleKey, TreeNode::newAddedTitle()}});
}

// The "New added" folder, recognised by its title, goes to the top with the
// added cards first.
void putFirstInNewAdded(QList<TreeNode> &tree, const QStringList &added)
{
    const QString title = TreeNode::newAddedTitle();
    const auto found = std::find_if(
        tree.begin(), tree.end(), [&](const TreeNode &folder) { return folder.title() == title; });
    // The folder is taken out and put back at the top, or made when no folder has the title. With
    // cards c and d added to a folder holding a, its order becomes c, d, a.
    TreeNode folder = found == tree.end() ? newAddedFolder() : tree.takeAt(found - tree.begin());
    folder.children = cardNodes(added) + folder.children;
    tree.prepend(folder);
}

// Searches the top level only. The pointer leads into the list, so it must not be used after
// folders are added, moved or removed.
TreeNode *findFolder(QList<TreeNode> &tree, const QString &folderId)
{
    const auto found = std::find_if(tree.begin(), tree.end(),
                                    [&](const TreeNode &folder) { return folder.id == folderId; });
    return found == tree.end() ? nullptr : &*found;
}

void checkIndex(qsizetype index, qsizetype size, const char *what)
{
    if (index < 0 || index >= size) {
        throw std::out_of_range(QStringLiteral("%1 index %2 is out of range (0 to %3)")
                                    .arg(QLatin1String(what))
                                    .arg(index)
                                    .arg(size - 1)
                                    .toStdString());
    }
}

QString timeText(const QDateTime &time)
{
    return time.toString(Qt::ISODate);
}
} // namespace

Project Project::fromName(const QString &name)
{
    // One reading of the clock serves both times, so a new project has them equal.
    const QDateTime now = QDateTime::currentDateTime();
    return {newRandomId(), name.trimmed(), 0, {}, now, now};
}

Project Project::fromRow(const ProjectRow &row, int count)
{
    return {row.id,        row.name,     count, TreeNode::listFromJson(row.tree.toUtf8()),
            row.createdAt, row.updatedAt};
}

ProjectRowPartial Project::toRow() const
{
    ProjectRowPartial row;
    row.id = id;
    row.name = name;
    row.tree = QString::fromUtf8(TreeNode::listToJson(tree));
    // Without a valid creation time the row's field stays unset. The update time comes from the
    // clock, and the project's own updatedAt is left as it was.
    if (createdAt.isValid()) {
        row.createdAt = createdAt;
    }
    row.updatedAt = QDateTime::currentDateTime();
    return row;
}

QString Project::toString() const
{
    return QStringLiteral("Project{id: %1, name: %2, count: %3, tree: %4, createdAt: %5, "
                          "updatedAt: %6}")
        .arg(id, name)
        .arg(count)
        .arg(QString::fromUtf8(TreeNode::listToJson(tree)), timeText(createdAt),
             timeText(updatedAt));
}

// Changes the tree in place and also returns a copy. With folders A (1, 2) and B (3) and the cards
// 2, 3, 4, A keeps 2, B keeps 3, and 4 goes into "New added" at the top. Folders that lose all
// their cards stay.
QList<TreeNode> Project::syncTreeWithCards(const QStringList &cardIds)
{
    if (tree.isEmpty()) {
        if (!cardIds.isEmpty()) {
            TreeNode folder = newAddedFolder();
            folder.children = cardNodes(cardIds);
            tree = {folder};
        }
        return tree;
    }
    const QSet<QString> members(cardIds.cbegin(), cardIds.cend());
    QSet<QString> known;
    for (TreeNode &folder : tree) {
        for (const TreeNode &node : std::as_const(folder.children)) {
            // Collected before the removal below. Ids of cards that left do no harm here, since
            // only ids in cardIds are looked up.
            known.insert(node.id);
        }
        folder.children.removeIf([&](const TreeNode &node) { return !members.contains(node.id); });
    }
    QStringList added;
    for (const QString &id : cardIds) {
        if (!known.contains(id)) {
            added.append(id);
            // An id that occurs twice in cardIds is thus added once.
            known.insert(id);
        }
    }
    // Without new cards the order of the folders stays as the user left it.
    if (!added.isEmpty()) {
        putFirstInNewAdded(tree, added);
    }
    return tree;
}

void Project::addNewFolder(const QString &title, const QString &description)
{
    tree.prepend(TreeNode::folder(title, description));
}

void Project::editFolder(const QString &folderId, const QString &title, const QString &description)
{
    if (TreeNode *folder = findFolder(tree, folderId)) {
        // Only these two properties are replaced, so the folder keeps its expansion state.
        folder->properties.insert(TreeNode::titleKey, title);
        folder->properties.insert(TreeNode::descriptionKey, description);
    }
}

void Project::removeEmptyFolder(const QString &folderId)
{
    // The children are not looked at. Cards still in the folder lose their place, and the next
    // sync puts those that are members into "New added".
    if (!tree.removeIf([&](const TreeNode &folder) { return folder.id == folderId; })) {
        std::printf("Folder %s not found, skip remove\n", folderId.toUtf8().constData());
        std::fflush(stdout);
    }
}

void Project::setFolderExpansion(const QString &folderId, bool expanded)
{
    if (TreeNode *folder = findFolder(tree, folderId)) {
        folder->properties.insert(TreeNode::expandedKey, expanded);
    }
}

void Project::onFolderReorder(qsizetype oldIndex, qsizetype newIndex)
{
    checkIndex(oldIndex, tree.size(), "old folder");
    checkIndex(newIndex, tree.size(), "new folder");
    // Both indexes are checked before anything moves. In A, B, C, moving 0 to 2 first leaves B, C
    // and then gives B, C, A.
    tree.insert(newIndex, tree.takeAt(oldIndex));
}

void Project::onCardReorder(qsizetype oldItemIndex, qsizetype oldFolderIndex,
                            qsizetype newItemIndex, qsizetype newFolderIndex)
{
    checkIndex(oldFolderIndex, tree.size(), "old folder");
    checkIndex(newFolderIndex, tree.size(), "new folder");
    QList<TreeNode> &from = tree[oldFolderIndex].children;
    QList<TreeNode> &to = tree[newFolderIndex].children;
    checkIndex(oldItemIndex, from.size(), "old item");
    // Within one folder the list is one shorter once the card is out. In a folder of 3 the new
    // index may be 0 to 2, in another folder of 3 it may be 0 to 3, where the last value appends.
    const qsizetype sizeAfterRemoval = to.size() - (oldFolderIndex == newFolderIndex ? 1 : 0);
    checkIndex(newItemIndex, sizeAfterRemoval + 1, "new item");
    to.insert(newItemIndex, from.takeAt(oldItemIndex));
}

// The membership stays, so a card that still belongs to the project comes back in "New added" at
// the next sync.
void Project::deleteKeloCardFromFolder(const QString &cardId)
{
    for (TreeNode &folder : tree) {
        const auto found = std::find_if(folder.children.begin(), folder.children.end(),
                                        [&](const TreeNode &node) { return node.id == cardId; });
        if (found != folder.children.end()) {
            folder.children.erase(found);
        }
    }
}

// The project is a first-level heading, folders are second and cards third, with blank lines
// between the blocks. A folder's heading is written even when none of its cards are in the map.
QString Project::toMarkdown(const QHash<QString, KeloCard> &cards) const
{
    QStringList blocks = {QStringLiteral("# ") + name};
    for (const TreeNode &folder : tree) {
        blocks.append(QStringLiteral("## ") + folder.title());
        if (!folder.description().isEmpty()) {
            blocks.append(folder.description());
        }
        for (const TreeNode &node : folder.children) {
            const auto card = cards.constFind(node.id);
            if (card != cards.constEnd()) {
                blocks.append(QStringLiteral("### ") + card->title());
                blocks.append(card->content());
            }
        }
    }
    return blocks.join(QStringLiteral("\n\n"));
}
