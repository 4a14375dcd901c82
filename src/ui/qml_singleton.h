#pragma once

#include <QQmlEngine>

// Hands QML an object the application owns as the singleton of every engine;
// no engine ever deletes it.
template<typename T> T *appOwnedSingleton(T &object)
{
    QQmlEngine::setObjectOwnership(&object, QQmlEngine::CppOwnership);
    return &object;
}
