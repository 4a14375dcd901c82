#pragma once

#include "all_cards_source.h"
#include "tag_list_model.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ConfigService;
class KeloCardRepository;

// The tags tab: every tag in use with the number of its cards, pinned tags
// first (most recently pinned first). The list is made again when the cards
// change and when the pins change.
class TagsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TagListModel *tags READ tags CONSTANT)
public:
    // Without services, the registered card repository, the shared
    // configuration and the app-wide list of all cards.
    explicit TagsController(KeloCardRepository *cards = nullptr, ConfigService *config = nullptr,
                            CardListModel *allCards = nullptr, QObject *parent = nullptr);

    TagListModel *tags() { return &m_tags; }

    // Pins the tag, or unpins it when it is pinned.
    Q_INVOKABLE void togglePin(const QString &tagId);
    // Renames the tag. A blank name, or the name of another tag, is refused
    // with a message and changes nothing.
    Q_INVOKABLE void rename(const QString &oldName, const QString &newName);

private:
    void reloadPins();
    void reloadTags();

    KeloCardRepository &m_repository;
    ConfigService &m_config;
    AllCardsSource m_allCards;
    TagListModel m_tags;
    QStringList m_pinnedIds;
};
