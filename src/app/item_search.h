#pragma once

#include <QList>
#include <QQuickItem>
#include <QString>

// The item with the object name in the item tree under root. Items that
// loaders, repeaters and views make are in that tree only, not among the
// QObject children, so findChild does not see them.
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> items{root};
    while (!items.isEmpty()) {
        QQuickItem *item = items.takeFirst();
        if (item->objectName() == name) {
            return item;
        }
        items.append(item->childItems());
    }
    return nullptr;
}
