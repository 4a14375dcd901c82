#pragma once

#include <QByteArray>
#include <QString>

// What came back for one WebDAV request.
struct WebdavResponse {
    int status = 0;    // the HTTP status; 0 when no answer came (refused, time-out, cut off)
    QString errorText; // the HTTP client's description of a failure; empty on success
    QByteArray body;

    bool answered() const { return status != 0; }
    // Answered with the status and nothing failed on the way.
    bool is(int expected) const { return status == expected && errorText.isEmpty(); }
    // Answered 2xx and nothing failed on the way.
    bool succeeded() const { return status >= 200 && status < 300 && errorText.isEmpty(); }
    // One line for the log and for messages: the status and the client's description.
    QString describe() const;
};
