#pragma once

#include <QObject>
#include <QString>

// Links in the application's URL scheme that reach the program: the one it
// was started with, and those that arrive while it runs.
class LinkSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The link the program was started with; empty when there was none.
    virtual QString launchLink() const = 0;

signals:
    // A link that arrived while the program runs; an empty one only asks the
    // program to come to the front.
    void linkArrived(const QString &link);
};
