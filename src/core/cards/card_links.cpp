/*
 * Builds the card and tag links from one shared helper that differs only in the host.
 */
#include "card_links.h"

#include <QUrl>
#include <QUrlQuery>

namespace {
QString link(const QString &host, const QString &id)
{
    QUrl url;
    url.setScheme(CardLinks::scheme);
    url.setHost(host);
    QUrlQuery query;
    // Encoded beforehand because QUrlQuery reads a raw "%41" in a value as an escape for "A".
    query.addQueryItem(CardLinks::idKey, QString::fromLatin1(QUrl::toPercentEncoding(id)));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}
} // namespace

namespace CardLinks {
QString cardLink(const QString &cardId)
{
    return link(cardsHost, cardId);
}

QString tagLink(const QString &tagId)
{
    return link(tagsHost, tagId);
}
} // namespace CardLinks
