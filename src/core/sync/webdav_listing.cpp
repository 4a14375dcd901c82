/*
 * Streams through the XML once and turns its response elements into file entries. parse() walks
 * the children of the root and lets readResponse() consume each DAV:response, then drops folders
 * and decodes the path, name and date of the rest. All helpers advance the same reader, so each
 * must stop exactly at the end tag of what it read. XML errors surface after the loop, as an
 * exception instead of a partial list.
 */
#include "sync/webdav_listing.h"

#include <QUrl>
#include <QXmlStreamReader>
#include <stdexcept>

namespace {
const QString davNamespace = QStringLiteral("DAV:");

struct ListedResponse {
    QString href;
    QString lastModified;
    bool isFolder = false;
};

// Compares the namespace, not the prefix, so "d:href" and "D:href" match alike.
bool isDav(const QXmlStreamReader &reader, QLatin1String name)
{
    return reader.namespaceUri() == davNamespace && reader.name() == name;
}

// Reads a DAV:response up to its end tag.
ListedResponse readResponse(QXmlStreamReader &reader)
{
    ListedResponse response;
    // Counts the open elements, the response itself being the first: inside propstat and prop it
    // is 3, and the response's end tag brings it to 0.
    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement()) {
            --depth;
        } else if (!reader.isStartElement()) {
            continue;
        } else if (isDav(reader, QLatin1String("href"))) {
            // readElementText() also consumes the end tag, so depth stays unchanged here and for
            // the date.
            response.href = reader.readElementText();
        } else if (isDav(reader, QLatin1String("getlastmodified"))) {
            response.lastModified = reader.readElementText();
        } else {
            response.isFolder = response.isFolder || isDav(reader, QLatin1String("collection"));
            ++depth;
        }
    }
    return response;
}

QString decodedPath(const QString &href)
{
    // An href may be a whole address or an absolute path.
    return QUrl::fromPercentEncoding(QUrl(href).path(QUrl::FullyEncoded).toUtf8());
}

// Gives "a.db" for "/dav/a.db" and "dav" for "/dav/"; without a slash lastIndexOf() is -1 and the
// whole text is returned.
QString lastSegment(const QString &path)
{
    QString trimmed = path;
    while (trimmed.endsWith(QLatin1Char('/'))) {
        trimmed.chop(1);
    }
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

// An HTTP date ("Tue, 15 Dec 2026 11:42:30 GMT"); invalid when it is none.
QDateTime httpDate(const QString &text)
{
    QString numeric = text.trimmed();
    if (numeric.endsWith(QLatin1String(" GMT"))) {
        // The RFC 2822 format is parsed with a numeric offset, so the zone name is replaced by its
        // equivalent "+0000".
        numeric.chop(4);
        numeric += QStringLiteral(" +0000");
    }
    return QDateTime::fromString(numeric, Qt::RFC2822Date);
}

[[noreturn]] void refuse(const QString &reason)
{
    throw std::runtime_error(
        (QStringLiteral("The server's folder listing is not readable: ") + reason).toStdString());
}
} // namespace

QList<WebdavEntry> WebdavListing::parse(const QByteArray &body)
{
    QXmlStreamReader reader(body);
    if (!reader.readNextStartElement() || !isDav(reader, QLatin1String("multistatus"))) {
        refuse(reader.hasError() ? reader.errorString() : QStringLiteral("no DAV:multistatus"));
    }
    QList<WebdavEntry> entries;
    while (reader.readNextStartElement()) {
        if (!isDav(reader, QLatin1String("response"))) {
            reader.skipCurrentElement();
            continue;
        }
        const ListedResponse response = readResponse(reader);
        const QString path = decodedPath(response.href);
        // The requested folder lists itself too; it is recognised by its collection type or,
        // failing that, by the trailing slash.
        if (response.href.isEmpty() || response.isFolder || path.endsWith(QLatin1Char('/'))) {
            continue;
        }
        entries.append({lastSegment(path), path, httpDate(response.lastModified)});
    }
    // A truncated or malformed body also ends the loop, so only this check tells it from a
    // complete listing.
    if (reader.hasError()) {
        refuse(reader.errorString());
    }
    return entries;
}
