#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>

class QQmlEngine;

// One dialog of Qt Quick Dialogs at a time (a file or folder dialog), made
// from its QML source and opened over the application's window.
class QuickDialog : public QObject {
    Q_OBJECT
public:
    using Accepted = std::function<void(const QObject &dialog)>;

    explicit QuickDialog(QQmlEngine *engine, QObject *parent = nullptr);

    // Replaces a dialog still open by the one of the source with the
    // properties and opens it; accepted reads the answer from the dialog when
    // the user accepts. False when the dialog could not be made.
    bool open(const QByteArray &source, const QVariantMap &properties, Accepted accepted);

private slots:
    void onAccepted();
    void onRejected();

private:
    QQmlEngine *m_engine;
    QPointer<QObject> m_dialog;
    Accepted m_accepted;
};
