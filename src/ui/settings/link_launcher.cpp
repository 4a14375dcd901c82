/*
 * Refuses empty or malformed URLs before any opener sees them, then reports whether the link was
 * opened.
 */
#include "link_launcher.h"

#include "log/app_log.h"
#include "platform/link_opener.h"

#include <QDesktopServices>

bool LinkLauncher::openLink(const QUrl &url)
{
    if (url.isEmpty() || !url.isValid()) {
        return false;
    }
    LinkOpener *opener = LinkOpener::installed();
    const bool opened = opener ? opener->open(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        // Logs only the scheme, which keeps the rest of the address out of the log.
        LOG_INFO() << "Nothing opens the link" << url.scheme();
    }
    return opened;
}
