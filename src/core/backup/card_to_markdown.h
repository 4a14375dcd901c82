#pragma once

#include "cards/kelo_card.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>

// The Markdown form of a card in the Markdown archive.
class CardToMarkdown {
public:
    static constexpr QLatin1String extension{".md"};
    static constexpr qsizetype maxTitleLength = 240;

    // The entry name: the title cut to maxTitleLength characters, path separators ("/", "\")
    // and NUL replaced by ":", "..." when it was cut, then the extension.
    static QString title(const KeloCard &card);
    // Title line, id line, tag, parent and child lines when present, an empty line, the content.
    static QString content(const KeloCard &card);
    // Each name as "[[name]]", joined with ", ".
    static QString referenceCards(const QStringList &names);
};
