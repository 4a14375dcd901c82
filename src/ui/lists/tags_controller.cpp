/*
 * Builds the tags tab from the repository's tags and the pinned ids in the configuration, and
 * carries out pinning and renaming. Data flows one way: the actions write to the configuration or
 * the repository, and the change signals bring the result back through reloadPins and reloadTags.
 * Failed actions are shown to the user, while failed reloads are only logged.
 */
#include "tags_controller.h"

#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"
#include "cards/tag_listing.h"
#include "config/config_service.h"
#include "config/pins.h"
#include "log/app_log.h"
#include "ui/i18n/messages.h"
#include "ui/shell/failure_message.h"
#include "ui/shell/shell_services.h"

#include <algorithm>
#include <exception>

TagsController::TagsController(KeloCardRepository *cards, ConfigService *config,
                               CardListModel *allCards, QObject *parent)
    : QObject(parent), m_repository(ServiceRegistry::givenOrRegistered(cards)),
      m_config(config ? *config : ConfigService::instance()), m_allCards(allCards, this)
{
    connect(&m_allCards, &AllCardsSource::changed, this, &TagsController::reloadTags);
    connect(&m_config, &ConfigService::watchChanged, this, &TagsController::reloadPins);
    // Also lists the tags, so the first list already has its pins.
    reloadPins();
}

void TagsController::togglePin(const QString &tagId)
{
    try {
        // m_pinnedIds is only read here; reloadPins renews it when the configuration signals a
        // change.
        if (m_pinnedIds.contains(tagId)) {
            Pins::unpinTag(tagId, m_config);
        } else {
            Pins::pinTag(tagId, m_config);
        }
    } catch (const std::exception &error) {
        ShellServices::instance().showError(failureMessage(error));
    }
}

void TagsController::rename(const QString &oldName, const QString &newName)
{
    // Has to come before the search for a taken name, which would otherwise find the tag itself.
    if (newName == oldName) {
        return;
    }
    ShellServices &shell = ShellServices::instance();
    // Trimming serves this test only; the name is passed on as typed.
    if (newName.trimmed().isEmpty()) {
        shell.showError(
            Messages::translate(QT_TRANSLATE_NOOP("Messages", "A tag name cannot be empty")));
        return;
    }
    try {
        const QList<Tag> tags = m_repository.watchListTagWithCounts().first();
        // The comparison is exact, so names that differ in case count as different.
        const bool taken = std::any_of(tags.cbegin(), tags.cend(),
                                       [&](const Tag &tag) { return tag.name == newName; });
        if (taken) {
            shell.showError(Messages::translate(
                QT_TRANSLATE_NOOP("Messages", "A tag named @name already exists"),
                {{QStringLiteral("name"), newName}}));
            return;
        }
        m_repository.updateNameOfTagRow(oldName, newName);
    } catch (const std::exception &error) {
        shell.showError(failureMessage(error));
    }
}

void TagsController::reloadPins()
{
    try {
        // If this throws, the earlier ids stay in place and the tags are still listed with them.
        m_pinnedIds = Pins::pinnedTags(m_config);
    } catch (const std::exception &error) {
        LOG_ERROR() << "pinned tags could not be read:" << error.what();
    }
    reloadTags();
}

void TagsController::reloadTags()
{
    try {
        QList<ListedTag> rows;
        // listTags gets the pinned ids for the order; the loop below looks them up again to mark
        // each row.
        const QList<Tag> tags =
            TagListing::listTags(m_repository.watchListTagWithCounts().first(), m_pinnedIds);
        for (const Tag &tag : tags) {
            rows.append({tag.id, tag.name, tag.count, m_pinnedIds.contains(tag.id)});
        }
        // Set only once all rows are built, so a failure leaves the old list on show.
        m_tags.setTags(rows);
    } catch (const std::exception &error) {
        LOG_ERROR() << "tags could not be listed:" << error.what();
    }
}
