/*
 * Passes one line of text from a later start to the running instance over a local socket. Both
 * sides derive the same server name from the user and the data folder. The sender closes the text
 * with a line feed and waits for the answer; the receiver waits for that line feed, answers, then
 * emits received.
 */
#include "instance_channel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

namespace {
constexpr char endOfMessage = '\n';
const QByteArray answer = QByteArrayLiteral("ok\n");

QString userName()
{
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}
} // namespace

InstanceChannel::InstanceChannel(const QString &dataDirectory, QObject *parent)
    : QObject(parent), m_name(serverNameFor(dataDirectory))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &InstanceChannel::accept);
}

QString InstanceChannel::serverNameFor(const QString &dataDirectory)
{
    const QFileInfo folder(dataDirectory);
    // The canonical path resolves symbolic links, so two ways to one folder give one name; it is
    // empty for a missing folder, which gets its cleaned absolute path instead.
    const QString path =
        folder.exists() ? folder.canonicalFilePath() : QDir::cleanPath(folder.absoluteFilePath());
    const QByteArray key = (userName() + QLatin1Char('\n') + path).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("vintrel-") + QString::fromLatin1(digest.left(24));
}

InstanceChannel::Forwarding InstanceChannel::forward(const QString &message) const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(answerTimeoutMs)) {
        const bool nobody = socket.error() == QLocalSocket::ServerNotFoundError ||
                            socket.error() == QLocalSocket::ConnectionRefusedError;
        return nobody ? Forwarding::noInstance : Forwarding::noAnswer;
    }
    QByteArray bytes = message.toUtf8();
    // A line feed inside the text would end the message early, so each becomes a space.
    bytes.replace(endOfMessage, ' ');
    socket.write(bytes + endOfMessage);
    if (!socket.waitForBytesWritten(answerTimeoutMs)) {
        return Forwarding::noAnswer;
    }
    while (socket.bytesAvailable() < answer.size()) {
        if (!socket.waitForReadyRead(answerTimeoutMs)) {
            return Forwarding::noAnswer;
        }
    }
    return socket.readAll() == answer ? Forwarding::delivered : Forwarding::noAnswer;
}

bool InstanceChannel::listen()
{
    if (someoneListens()) {
        return false;
    }
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}

bool InstanceChannel::someoneListens() const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    // A timeout counts as a listener, so that listen does not remove the socket of an instance
    // that is only busy.
    return socket.waitForConnected(answerTimeoutMs) ||
           socket.error() == QLocalSocket::SocketTimeoutError;
}

void InstanceChannel::accept()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // Bytes may have arrived before readyRead was connected, and no signal would come for
        // them.
        read(socket);
    }
}

void InstanceChannel::read(QLocalSocket *socket)
{
    const qsizetype end = socket->peek(maxMessageBytes).indexOf(endOfMessage);
    if (end < 0) {
        // Without a line feed in the first 1048576 bytes the sender is dropped unanswered and sees
        // noAnswer.
        if (socket->bytesAvailable() >= maxMessageBytes) {
            socket->abort();
        }
        return;
    }
    const QByteArray message = socket->read(end + 1).chopped(1);
    // Answered before received is emitted, so that slow slots do not use up the sender's timeout.
    socket->write(answer);
    socket->flush();
    socket->disconnectFromServer();
    emit received(QString::fromUtf8(message));
}
