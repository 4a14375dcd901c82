#pragma once

#include <QString>
#include <QtGlobal>
#include <stdexcept>

// A test of the connection to the backup server failed; the text is what the
// user is shown (a translation key, except for UnknownException).
class SyncException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The request failed without any answer from the server.
class ConnectFailedException : public SyncException {
public:
    ConnectFailedException()
        : SyncException(QT_TRANSLATE_NOOP("Messages", "Failed to connect to service"))
    {
    }
};

// The server answered 401: the account or the password is wrong.
class UnAuthorizedException : public SyncException {
public:
    UnAuthorizedException()
        : SyncException(QT_TRANSLATE_NOOP("Messages", "Account or password is wrong"))
    {
    }
};

// Any other error answer; the text is the HTTP client's description of it.
class UnknownException : public SyncException {
public:
    explicit UnknownException(const QString &message) : SyncException(message.toStdString()) {}
};
