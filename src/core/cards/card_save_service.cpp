#include "cards/card_save_service.h"

#include "cards/kelo_card_repository.h"
#include "storage/my_database.h"

#include <QHash>

namespace {
QString withoutTrailingWhitespace(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    return text.left(end);
}
} // namespace

CardSaveService::CardSaveService(KeloCardRepository &repository) : m_repository(repository) {}

QString CardSaveService::defaultTitle(const QDateTime &time)
{
    return time.toString(QStringLiteral("MM-dd HH:mm"));
}

void CardSaveService::save(KeloCard &card, const Options &options)
{
    const QDateTime now = QDateTime::currentDateTime();
    card.addTag(options.pendingTag);
    // All or nothing: a refused card leaves no referenced cards behind.
    m_repository.database().transaction([&] {
        fillTitle(card, now);
        card.setContent(withoutTrailingWhitespace(card.content()));
        fillReferences(card, now);
        if (!options.firstParentId.isEmpty()) {
            m_repository.touchKeloCardRow(options.firstParentId);
        }
        m_repository.createOrUpdateKeloCard(card);
    });
}

void CardSaveService::fillTitle(KeloCard &card, const QDateTime &now)
{
    if (card.title().isEmpty()) {
        card.setTitle(defaultTitle(now));
    } else if (m_repository.hasDuplicatedTitle(card.title(), card.id())) {
        card.setTitle(card.title() + QLatin1Char('_') + defaultTitle(now));
    }
}

void CardSaveService::fillReferences(KeloCard &card, const QDateTime &now)
{
    const QStringList titles = card.referenceTitles();
    if (titles.isEmpty()) {
        card.setReferences({});
        return;
    }
    QHash<QString, KeloCard> byTitle;
    for (const KeloCard &existing : m_repository.listKeloCardsByTitles(titles)) {
        byTitle.insert(existing.title(), existing);
    }
    // A new card mentioning its own title refers to itself, not to a new twin.
    byTitle.insert(card.title(), KeloCard::shallow(card.id(), card.title()));
    for (const QString &title : titles) {
        if (byTitle.contains(title)) {
            continue;
        }
        KeloCard created;
        created.setTitle(title);
        created.setCreatedAt(now.addSecs(-2));
        created.setFrom({KeloCard::shallow(card.id(), card.title())});
        m_repository.createOrUpdateKeloCard(created);
        byTitle.insert(title, KeloCard::shallow(created.id(), created.title()));
    }
    QList<KeloCard> references;
    for (const QString &title : titles) {
        const KeloCard &reference = byTitle[title];
        if (reference.id() != card.id()) {
            references.append(reference);
        }
    }
    card.setReferences(references);
}
