#pragma once

#include <QObject>

// The stored numbers of content and title lines per card in lists, for QML.
// Read when a list is built; a change of either restarts the interface.
class CardLineSettings : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE static int contentLines();
    Q_INVOKABLE static int titleLines();
};
