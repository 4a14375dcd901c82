#pragma once

#include "sync/webdav_entry.h"

#include <QByteArray>
#include <QList>

// Reads the answer to a PROPFIND of depth 1 (a DAV:multistatus document).
namespace WebdavListing {
// The files of the folder; the folder itself and sub-folders are left out.
// Throws std::runtime_error when the body is not such a document.
QList<WebdavEntry> parse(const QByteArray &body);
} // namespace WebdavListing
