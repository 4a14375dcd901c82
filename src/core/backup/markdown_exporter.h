#pragma once

#include "cards/kelo_card.h"

#include <QByteArray>
#include <QList>

// Packs cards as Markdown files into one ZIP archive.
class MarkdownExporter {
public:
    // One entry per card, in card order, dated by updatedAt (else createdAt). Names that
    // would overwrite each other when extracted (also on case-insensitive file systems) get
    // " (2)", " (3)", … before the extension. No cards give no bytes.
    static QByteArray generateMarkdownZip(const QList<KeloCard> &cards);
};
