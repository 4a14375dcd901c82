#pragma once

class QQmlApplicationEngine;

// Makes the C++ controllers, models and singletons known to QML, and installs
// engine-wide helpers (translator, image providers) before the root loads.
void registerQmlTypes(QQmlApplicationEngine &engine);
