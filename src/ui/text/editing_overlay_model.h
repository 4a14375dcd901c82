#pragma once

#include "editing_overlay.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The overlays of the styled editor for a Repeater. Roles: "kind"
// ("formula" or "bullet"), "x", "y", "width", "height" (the box), "baseline"
// and "source" (a formula's image).
class EditingOverlayModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        XRole,
        YRole,
        WidthRole,
        HeightRole,
        BaselineRole,
        SourceRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Keeps the rows both lists have, announcing those that changed, and
    // inserts or removes the rest at the end.
    void setOverlays(const QList<EditingOverlay> &overlays);

private:
    void updateRows(const QList<EditingOverlay> &overlays, qsizetype count);

    QList<EditingOverlay> m_overlays;
};
