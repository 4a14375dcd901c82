#pragma once

#include <QByteArray>
#include <QStringList>

class KeloCard;

// Writes a card in its compact JSON form at the end of a buffer, keys in the
// order of that form and texts escaped as QJsonDocument escapes them. Long
// listings append card after card to one buffer, without a text per card.
namespace KeloCardJsonWriter {
// With the related cards written whole.
void appendCard(QByteArray &out, const KeloCard &card);
// With each related card as {"id","title"} only: the form for listings, where
// whole related cards would multiply the output.
void appendListing(QByteArray &out, const KeloCard &card);
// The tags alone, as a JSON array of texts.
void appendTags(QByteArray &out, const QStringList &tags);
} // namespace KeloCardJsonWriter
