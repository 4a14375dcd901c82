#include "cli_document.h"

#include <QIODevice>

CliDocument::CliDocument(const QByteArray &json) : m_pieces{json} {}

CliDocument CliDocument::cardList(const QList<KeloCard> &cards)
{
    CliDocument document;
    document.m_pieces.reserve(2 * cards.size() + 1);
    document.append("[");
    for (const KeloCard &card : cards) {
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

bool CliDocument::writeLineTo(QIODevice &device) const
{
    for (const auto &piece : m_pieces) {
        const QByteArray text = std::holds_alternative<KeloCard>(piece)
                                    ? std::get<KeloCard>(piece).toJsonBytesWithLinks()
                                    : std::get<QByteArray>(piece);
        if (device.write(text) != text.size()) {
            return false;
        }
    }
    return device.write("\n", 1) == 1;
}
