/*
 * Presents a list of overlays as rows and turns each new list into small changes, so that a view
 * can keep the items it has already made. setOverlays does nothing for an equal list; otherwise it
 * drops surplus rows, updates the shared ones in place and appends the rest. Rows are matched by
 * position alone, so an overlay inserted at the front changes the rows after it.
 */
#include "editing_overlay_model.h"

int EditingOverlayModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_overlays.size());
}

QVariant EditingOverlayModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const EditingOverlay &overlay = m_overlays.at(index.row());
    switch (role) {
    case KindRole:
        return overlay.kind == EditingOverlay::Kind::Formula ? QStringLiteral("formula")
                                                             : QStringLiteral("bullet");
    case XRole:
        return overlay.box.x();
    case YRole:
        return overlay.box.y();
    case WidthRole:
        return overlay.box.width();
    case HeightRole:
        return overlay.box.height();
    case BaselineRole:
        return overlay.baseline;
    case SourceRole:
        return overlay.source;
    default:
        return {};
    }
}

QHash<int, QByteArray> EditingOverlayModel::roleNames() const
{
    return {{KindRole, "kind"},    {XRole, "x"},           {YRole, "y"},
            {WidthRole, "width"},  {HeightRole, "height"}, {BaselineRole, "baseline"},
            {SourceRole, "source"}};
}

void EditingOverlayModel::setOverlays(const QList<EditingOverlay> &overlays)
{
    if (overlays == m_overlays) {
        return;
    }
    const qsizetype kept = std::min(overlays.size(), m_overlays.size());
    // Going from five rows to three removes rows 3 and 4. The removal comes first, so the update
    // below finds just the rows both lists share.
    if (overlays.size() < m_overlays.size()) {
        beginRemoveRows({}, int(kept), int(m_overlays.size() - 1));
        m_overlays.resize(kept);
        endRemoveRows();
    }
    updateRows(overlays, kept);
    if (overlays.size() > kept) {
        beginInsertRows({}, int(kept), int(overlays.size() - 1));
        m_overlays.append(overlays.mid(kept));
        endInsertRows();
    }
}

// The first `count` rows take the new overlays; one announcement from the
// first changed row to the last.
void EditingOverlayModel::updateRows(const QList<EditingOverlay> &overlays, qsizetype count)
{
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype row = 0; row < count; ++row) {
        if (m_overlays.at(row) == overlays.at(row)) {
            continue;
        }
        m_overlays[row] = overlays.at(row);
        first = first < 0 ? row : first;
        last = row;
    }
    if (first >= 0) {
        // The range may include unchanged rows: changes in rows 1 and 4 are announced as 1 to 4.
        // No roles are named, which tells views that any of them may have changed.
        emit dataChanged(index(int(first)), index(int(last)));
    }
}
