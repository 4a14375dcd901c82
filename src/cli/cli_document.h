#pragma once

#include "cards/kelo_card.h"

#include <QByteArray>
#include <QList>
#include <variant>

class QIODevice;

// A JSON document vintrel-cli prints. Lists of cards are written card by card
// as they are turned into text, so the output of a listing of every card is
// never held in memory as a whole.
class CliDocument {
public:
    CliDocument(const QByteArray &json); // NOLINT: every JSON text is a document
    // [card, card, ...], each card in its listing form.
    static CliDocument cardList(const QList<KeloCard> &cards);

    // Adds JSON text, or a card in its listing form, at the end.
    void append(const QByteArray &json);
    void append(const KeloCard &card);

    // Writes the document and a line feed; false when writing failed.
    bool writeLineTo(QIODevice &device) const;

private:
    CliDocument() = default;

    QList<std::variant<QByteArray, KeloCard>> m_pieces;
};
