/*
 * Turns a list of cards into ZIP bytes: each title becomes a name, the name is made unique, and
 * the entry goes to the writer. The names handed out live for one call, so a card's suffix depends
 * on the cards before it.
 */
#include "backup/markdown_exporter.h"

#include "backup/card_to_markdown.h"
#include "backup/zip_writer.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// Names equal under this key land on the same file on some file system.
QString collisionKey(const QString &name)
{
    return name.normalized(QString::NormalizationForm_C).toCaseFolded();
}

// Hands out entry names, suffixing those already taken.
class EntryNames {
public:
    QString unique(const QString &name)
    {
        const QString stem = name.chopped(CardToMarkdown::extension.size());
        // The counter is kept per stem, so equal titles do not retry from 2 each time. Three times
        // "a.md" gives "a.md", "a (2).md" and "a (3).md"; a suffixed name that is already taken is
        // skipped.
        int &next = m_nextSuffix[collisionKey(stem)];
        QString candidate = name;
        for (next = std::max(next, 2); m_taken.contains(collisionKey(candidate)); ++next) {
            candidate = stem + QStringLiteral(" (%1)").arg(next) + CardToMarkdown::extension;
        }
        m_taken.insert(collisionKey(candidate));
        return candidate;
    }

private:
    QSet<QString> m_taken;
    QHash<QString, int> m_nextSuffix;
};

} // namespace

QByteArray MarkdownExporter::generateMarkdownZip(const QList<KeloCard> &cards)
{
    ZipWriter zip;
    EntryNames names;
    for (const KeloCard &card : cards) {
        const auto &modified = card.updatedAt() ? card.updatedAt() : card.createdAt();
        zip.addFile(names.unique(CardToMarkdown::title(card)),
                    CardToMarkdown::content(card).toUtf8(), modified);
    }
    return zip.finish();
}
