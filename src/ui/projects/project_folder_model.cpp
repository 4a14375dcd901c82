/*
 * Flattens a project's tree of folders and cards into one list of rows for the view. setTree()
 * turns each folder into a header, followed by its body when it is open, and passes the result to
 * setRows(), which applies only the differences. Those are found by row id, so ids have to stay
 * the same between calls and differ within a list.
 */
#include "project_folder_model.h"

namespace {
// data() indexes this array with the numeric value of the row's kind, so the order has to match
// FolderRow::Kind.
const QString kindNames[] = {QStringLiteral("folder"), QStringLiteral("card"),
                             QStringLiteral("empty")};

FolderRow folderHeader(const TreeNode &folder, int folderIndex, int cards)
{
    FolderRow row;
    // The prefixes f, c and e keep the ids of headers, cards and hints apart.
    row.id = QStringLiteral("f:") + folder.id;
    row.folderIndex = folderIndex;
    row.folderId = folder.id;
    row.title = folder.folderName();
    row.text = folder.description();
    row.cardCount = cards;
    // A folder without a stored state counts as open.
    row.expanded = folder.properties.value(TreeNode::expandedKey).toBool(true);
    return row;
}

// The card rows of an open folder, or its hint when it shows no card.
QList<FolderRow> folderBody(const FolderRow &header, const TreeNode &folder,
                            const QHash<QString, KeloCard> &cards)
{
    QList<FolderRow> body;
    QHash<QString, int> seen;
    for (int item = 0; item < folder.children.size(); ++item) {
        const auto card = cards.constFind(folder.children.at(item).id);
        // A node whose card is not in the map gets no row, though the header's count includes it.
        if (card == cards.cend()) {
            continue;
        }
        // Copying the header gives the row its folder's index, id, count and open state.
        FolderRow row = header;
        row.kind = FolderRow::Kind::card;
        row.cardId = card->id();
        // The counter keeps ids distinct if a card occurs twice: card k in folder f gives c:f:k#0
        // and c:f:k#1.
        row.id = QStringLiteral("c:%1:%2#%3").arg(folder.id, row.cardId).arg(seen[row.cardId]++);
        // The position in the tree, not among the shown rows: if child 0 has no card, the first
        // card row has index 1.
        row.itemIndex = item;
        row.title = card->title();
        row.text = card->compactContent();
        body.append(row);
    }
    if (body.isEmpty()) {
        FolderRow hint = header;
        hint.kind = FolderRow::Kind::emptyHint;
        hint.id = QStringLiteral("e:") + folder.id;
        body.append(hint);
    }
    // The hint ensures that there is a last row here.
    body.last().lastInFolder = true;
    return body;
}

} // namespace

ProjectFolderModel::ProjectFolderModel(QObject *parent) : KeyedListModel(parent) {}

void ProjectFolderModel::setTree(const QList<TreeNode> &tree, const QHash<QString, KeloCard> &cards)
{
    QList<FolderRow> newRows;
    for (int folderIndex = 0; folderIndex < tree.size(); ++folderIndex) {
        const TreeNode &folder = tree.at(folderIndex);
        FolderRow header = folderHeader(folder, folderIndex, int(folder.children.size()));
        if (header.expanded) {
            newRows.append(header);
            newRows.append(folderBody(header, folder, cards));
        } else {
            // A closed folder consists of its header alone, which is therefore also its last row.
            header.lastInFolder = true;
            newRows.append(header);
        }
    }
    setRows(newRows);
    emit rowsChanged();
}

const FolderRow *ProjectFolderModel::at(int row) const
{
    return row >= 0 && row < rows().size() ? &rows().at(row) : nullptr;
}

QVariant ProjectFolderModel::data(const QModelIndex &index, int role) const
{
    const FolderRow *row = rowAt(index);
    if (!row) {
        return {};
    }
    switch (role) {
    case KindRole:
        return kindNames[int(row->kind)];
    case FolderIndexRole:
        return row->folderIndex;
    case ItemIndexRole:
        return row->itemIndex;
    case FolderIdRole:
        return row->folderId;
    case CardIdRole:
        return row->cardId;
    case TitleRole:
        return row->title;
    case TextRole:
        return row->text;
    case CardCountRole:
        return row->cardCount;
    case ExpandedRole:
        return row->expanded;
    case LastInFolderRole:
        return row->lastInFolder;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProjectFolderModel::roleNames() const
{
    return {{KindRole, "kind"},           {FolderIndexRole, "folderIndex"},
            {ItemIndexRole, "itemIndex"}, {FolderIdRole, "folderId"},
            {CardIdRole, "cardId"},       {TitleRole, "title"},
            {TextRole, "text"},           {CardCountRole, "cardCount"},
            {ExpandedRole, "expanded"},   {LastInFolderRole, "lastInFolder"}};
}
