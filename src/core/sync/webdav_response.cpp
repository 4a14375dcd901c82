/*
 * Gives for example "HTTP 404: " plus the client's text, or that text alone when unanswered.
 */
#include "sync/webdav_response.h"

QString WebdavResponse::describe() const
{
    if (!answered()) {
        return errorText;
    }
    const QString statusText = QStringLiteral("HTTP %1").arg(status);
    return errorText.isEmpty() ? statusText : statusText + QStringLiteral(": ") + errorText;
}
