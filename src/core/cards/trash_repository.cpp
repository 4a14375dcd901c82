/*
 * Saves deleted cards as trash rows and gives them back as a watched list of cards. Reading goes
 * from the row query through a second watch on the same tables, which turns each row into a card
 * and decodes its tags from JSON text. Removal goes straight to the database.
 */
#include "cards/trash_repository.h"

#include "log/app_log.h"
#include "storage/database_error.h"
#include "storage/my_database.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
// Text that is not a JSON array gives no tags; an element that is not a string gives an empty tag.
QStringList tagsOf(const QString &stored)
{
    QStringList tags;
    if (stored.isEmpty()) {
        return tags;
    }
    for (const QJsonValue &value : QJsonDocument::fromJson(stored.toUtf8()).array()) {
        tags.append(value.toString());
    }
    return tags;
}
} // namespace

TrashRepository::TrashRepository(MyDatabase *database) : BaseRepository(database) {}

void TrashRepository::createDeletedKeloCard(const KeloCard &card)
{
    database().createDeletedKeloCardRow(card.toDeletedKeloCardRow());
}

Stream<QList<KeloCard>> TrashRepository::watchListDeletedKeloCard()
{
    MyDatabase *db = &database();
    const Watched<QList<KeloCardTrashRow>> rows = db->listDeletedKeloCards();
    // The lambda holds its own copy of rows, so it does not depend on this method's local
    // variable.
    return Stream<QList<KeloCard>>(db->watch<QList<KeloCard>>(rows.tables(), [rows] {
        QList<KeloCard> cards;
        for (const KeloCardTrashRow &row : rows.first()) {
            cards.append(KeloCard::fromRow(row, tagsOf(row.tags)));
        }
        return cards;
    }));
}

void TrashRepository::deleteDeletedKeloCardById(const QString &id)
{
    database().deleteDeletedKeloCardRowById(id);
}

bool TrashRepository::clear()
{
    database().clearTrash();
    // Clearing stays outside the try: its failure reaches the caller, while a DatabaseError from
    // compacting is only logged and returned as false.
    try {
        database().vacuum();
        return true;
    } catch (const DatabaseError &error) {
        LOG_ERROR() << "Trash cleared; compacting the database failed:" << error.what();
        return false;
    }
}
