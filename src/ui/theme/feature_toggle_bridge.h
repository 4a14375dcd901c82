#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The platform predicates of FeatureToggle, seen from QML as the singleton
// FeatureToggle.
class FeatureToggleBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(FeatureToggle)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE bool isMobile() const;
    Q_INVOKABLE bool isLargeScreen() const;
    Q_INVOKABLE bool isApple() const;
    Q_INVOKABLE bool isDesktop() const;
};
