#include "qml_registration.h"

#include <QQmlApplicationEngine>

void registerQmlTypes(QQmlApplicationEngine &engine)
{
    Q_UNUSED(engine)
    // translations and themes: registered here
    // formula images and card text: registered here
    // shell, routing and home: registered here
}
