#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Opens links outside the application (the browser, QQ, Weibo) through the
// installed LinkOpener, or the desktop services when none is installed. QML
// sees it as the singleton Vintrel.Settings.LinkLauncher.
class LinkLauncher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // False when the platform has nothing that opens the link, or the link
    // is empty.
    static bool openLink(const QUrl &url);
    Q_INVOKABLE bool open(const QUrl &url) const { return openLink(url); }
};
