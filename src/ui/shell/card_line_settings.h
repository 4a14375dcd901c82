#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The stored numbers of content and title lines per card in lists, for QML.
// Read when a list is built; a change of either restarts the interface.
class CardLineSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static int contentLines();
    Q_INVOKABLE static int titleLines();
};
