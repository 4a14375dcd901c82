#pragma once

#include "cards/kelo_card.h"
#include "cards/tag.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// The compact JSON documents vintrel-cli prints.
namespace CliJson {

using Field = QPair<QString, QJsonValue>;

// An object with the fields in the given order.
QByteArray object(const QList<Field> &fields);
// A single value (a number, a text, ...).
QByteArray value(const QJsonValue &value);
// Cards in their JSON form.
QByteArray cards(const QList<KeloCard> &cards);
QByteArray tags(const QList<Tag> &tags);

} // namespace CliJson
