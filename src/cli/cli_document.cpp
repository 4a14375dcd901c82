/*
 * Collects a JSON document as a row of pieces, finished text or whole cards, and turns the cards
 * into text only while writing. Pieces go out in the order they were appended with nothing put
 * between them, so brackets and commas have to be pieces too.
 */
#include "cli_document.h"

#include "cards/kelo_card_json_writer.h"

#include <QIODevice>

CliDocument::CliDocument(const QByteArray &json) : m_pieces{json} {}

CliDocument CliDocument::cardList(const QList<KeloCard> &cards)
{
    CliDocument document;
    document.m_pieces.reserve(2 * cards.size() + 1);
    document.append("[");
    for (const KeloCard &card : cards) {
        // Compares addresses, not contents, so a later card equal to the first still gets its
        // comma.
        if (&card != &cards.constFirst()) {
            document.append(",");
        }
        document.append(card);
    }
    document.append("]");
    return document;
}

void CliDocument::append(const QByteArray &json)
{
    m_pieces.append(json);
}

void CliDocument::append(const KeloCard &card)
{
    m_pieces.append(card);
}

// Cards are written into one buffer, handed on in pieces of about this size.
constexpr qsizetype writtenAtOnce = 64 * 1024;

bool CliDocument::writeLineTo(QIODevice &device) const
{
    QByteArray text;
    text.reserve(writtenAtOnce * 2);
    const auto handOn = [&] {
        // A short write counts as a failure, just as an error result does.
        const bool written = device.write(text) == text.size();
        text.resize(0);
        return written;
    };
    for (const auto &piece : m_pieces) {
        if (const KeloCard *card = std::get_if<KeloCard>(&piece)) {
            KeloCardJsonWriter::appendListing(text, *card);
        } else {
            text += std::get<QByteArray>(piece);
        }
        if (text.size() >= writtenAtOnce && !handOn()) {
            return false;
        }
    }
    text += '\n';
    return handOn();
}
