#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

// The line between the instances of the program that use one data folder:
// the first one listens; a later start hands its message (a link, or nothing)
// to it and leaves. The server's name is per user and per data folder, so
// instances with other data never meet.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    enum class Forwarding {
        delivered,  // the running instance has the message
        noInstance, // nobody listens (none runs, or one crashed)
        noAnswer,   // an instance is there but did not take the message
    };

    static constexpr int answerTimeoutMs = 3000;
    // Longer messages are cut off by the receiver.
    static constexpr qsizetype maxMessageBytes = 1 << 20;

    explicit InstanceChannel(const QString &dataDirectory, QObject *parent = nullptr);

    static QString serverNameFor(const QString &dataDirectory);
    QString serverName() const { return m_name; }

    // Hands the message to the running instance.
    Forwarding forward(const QString &message) const;
    // Makes this the running instance; a socket a crashed instance left
    // behind is removed. False when another instance listens already or the
    // server could not be started.
    bool listen();
    QString errorString() const { return m_server.errorString(); }

signals:
    void received(const QString &message);

private:
    bool someoneListens() const;
    void accept();
    void read(QLocalSocket *socket);

    QString m_name;
    QLocalServer m_server;
};
