#include "cli_json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace CliJson {

QByteArray value(const QJsonValue &value)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QByteArray object(const QList<Field> &fields)
{
    QByteArrayList members;
    for (const Field &field : fields) {
        members.append(value(field.first) + ':' + value(field.second));
    }
    return '{' + members.join(',') + '}';
}

QByteArray cards(const QList<KeloCard> &cards)
{
    QByteArrayList items;
    for (const KeloCard &card : cards) {
        items.append(card.toJsonBytes());
    }
    return '[' + items.join(',') + ']';
}

QByteArray tags(const QList<Tag> &tags)
{
    QJsonArray items;
    for (const Tag &tag : tags) {
        items.append(tag.toJson());
    }
    return QJsonDocument(items).toJson(QJsonDocument::Compact);
}

} // namespace CliJson
