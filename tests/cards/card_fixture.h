/*
 * Gives a card test its own database and settings files inside a temporary directory, with the two
 * repositories built on top of them. Members are initialised in the order they are declared and
 * destroyed in reverse, so the folder must stay first and the repositories last, because they are
 * handed raw pointers to the objects above them.
 */
#pragma once

#include "cards/kelo_card_repository.h"
#include "cards/trash_repository.h"
#include "settings/settings_store.h"
#include "storage/my_database.h"

#include <QTemporaryDir>
#include <memory>

// A fresh database and settings store in a temporary folder.
struct CardFixture {
    QTemporaryDir dir;
    std::unique_ptr<MyDatabase> db =
        std::make_unique<MyDatabase>(dir.filePath(QStringLiteral("vintrel.db")));
    std::unique_ptr<SettingsStore> settings =
        std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("settings.json")));
    KeloCardRepository cards{settings.get(), db.get()};
    TrashRepository trash{db.get()};

    KeloCard save(const QString &title, const QString &content = {}, const QStringList &tags = {},
                  const QList<KeloCard> &from = {}, const QList<KeloCard> &references = {})
    {
        KeloCard card;
        card.setTitle(title);
        card.setContent(content);
        card.setTags(tags);
        card.setFrom(from);
        card.setReferences(references);
        cards.createOrUpdateKeloCard(card);
        // The card is read back, so a test gets what was stored rather than what it passed in. The
        // lookup is dereferenced unchecked and relies on the write having succeeded.
        return *cards.retrieveKeloCardById(card.id());
    }

    KeloCard byTitle(const QString &title) { return cards.retrieveKeloCardByTitle(title); }

    static QStringList titles(const QList<KeloCard> &list)
    {
        QStringList result;
        for (const KeloCard &card : list) {
            result << card.title();
        }
        return result;
    }
};
