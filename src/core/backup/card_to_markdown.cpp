/*
 * Turns one card into an archive entry name and a Markdown text. Both come from the card alone, so
 * equal titles give equal names, and the exporter has to tell them apart. Linked cards are written
 * by title, in the same form as tags.
 */
#include "backup/card_to_markdown.h"

QString CardToMarkdown::title(const KeloCard &card)
{
    QString name = card.title().left(maxTitleLength);
    // Neither separator may survive: an entry name must not be a path on any system.
    for (const QChar separator : {QChar(u'/'), QChar(u'\\'), QChar(0)}) {
        name.replace(separator, QLatin1Char(':'));
    }
    // The uncut title decides: 241 characters give 240 plus "...", exactly 240 give no dots.
    if (card.title().size() > maxTitleLength) {
        name += QLatin1String("...");
    }
    return name + extension;
}

QString CardToMarkdown::content(const KeloCard &card)
{
    QStringList lines{QLatin1String("# ") + card.title(), QLatin1String("* id: ") + card.id()};
    if (!card.tags().isEmpty()) {
        lines.append(QLatin1String("* tags: ") + referenceCards(card.tags()));
    }
    if (!card.from().isEmpty()) {
        lines.append(QLatin1String("* parents: ") + referenceCards(CardSets::titles(card.from())));
    }
    if (!card.to().isEmpty()) {
        lines.append(QLatin1String("* children: ") + referenceCards(CardSets::titles(card.to())));
    }
    // This newline and the joining one together make the empty line before the content.
    lines.append(QLatin1Char('\n') + card.content());
    return lines.join(QLatin1Char('\n'));
}

QString CardToMarkdown::referenceCards(const QStringList &names)
{
    QStringList references;
    references.reserve(names.size());
    for (const QString &name : names) {
        references.append(QLatin1String("[[") + name + QLatin1String("]]"));
    }
    return references.join(QLatin1String(", "));
}
