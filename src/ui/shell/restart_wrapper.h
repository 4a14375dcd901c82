#pragma once

#include "ui/qml_singleton.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class Router;

// Rebuilds the whole interface tree on request: the root view listens to
// restartRequested and makes its content anew, so every screen and controller
// is created again. Services, the database and the settings store survive.
class RestartWrapper : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int generation READ generation NOTIFY restartRequested)
public:
    explicit RestartWrapper(Router &router, QObject *parent = nullptr);

    static RestartWrapper &instance();
    // QML's singleton: the instance above.
    static RestartWrapper *create(QQmlEngine *, QJSEngine *)
    {
        return appOwnedSingleton(instance());
    }

    // How many times the interface has been rebuilt.
    int generation() const { return m_generation; }

    // Pops every page, then asks the root view to rebuild its content.
    Q_INVOKABLE void restartApp();

signals:
    void restartRequested();

private:
    Router &m_router;
    int m_generation = 0;
};
