#pragma once

#include <QJSValue>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The outcome of a pushed page: completes with the value the page hands back
// when it is popped (an invalid value for "nothing"), or fails when the page
// could not be pushed. Completes once; deletes itself afterwards.
class PendingResult : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the router")
    Q_PROPERTY(bool done READ isDone NOTIFY finished)
    Q_PROPERTY(QString error READ error NOTIFY failed)
public:
    explicit PendingResult(QObject *parent = nullptr);

    bool isDone() const { return m_done; }
    QString error() const { return m_error; }

    // Runs the callback with the result when the page is popped (from QML).
    Q_INVOKABLE void then(const QJSValue &callback);
    // Runs the callback with the result when the page is popped (from C++).
    void onFinished(std::function<void(const QVariant &)> callback);

    void finish(const QVariant &result);
    void fail(const QString &error);

signals:
    void finished(const QVariant &result);
    void failed(const QString &error);

private:
    bool complete();

    bool m_done = false;
    QString m_error;
    QList<QJSValue> m_scriptCallbacks;
    QList<std::function<void(const QVariant &)>> m_callbacks;
};
