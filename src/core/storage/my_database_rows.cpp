// Row operations of the database: single-row reads, upserts, batches.
#include "storage/database_error.h"
#include "storage/my_database.h"
#include "storage/row_columns.h"
#include "storage/row_writer.h"
#include "storage/sqlite_connection.h"
#include "storage/table_schema.h"

#include <QDebug>

namespace {
namespace Sql {
// Lookups that select every column tie the code to column names only, since the row readers find
// each column by name. titleById is the exception: its single column is read by position.
const QString keloCardById = QStringLiteral("SELECT * FROM kelo_card_rows WHERE id = ?");
const QString keloCardByTitle = QStringLiteral("SELECT * FROM kelo_card_rows WHERE title = ?");
const QString titleById = QStringLiteral("SELECT title FROM kelo_card_rows WHERE id = ?");
const QString tagById = QStringLiteral("SELECT * FROM tag_rows WHERE id = ?");
const QString deleteKeloCard = QStringLiteral("DELETE FROM kelo_card_rows WHERE id = ?");
const QString deleteTrashRow = QStringLiteral("DELETE FROM kelo_card_trash_rows WHERE id = ?");
// Plain question marks bind in order, so callers pass the new time first and the id second.
const QString touchKeloCard =
    QStringLiteral("UPDATE kelo_card_rows SET updated_at = ? WHERE id = ?");
const QString touchTag = QStringLiteral("UPDATE tag_rows SET updated_at = ? WHERE name = ?");
// Three parameters in order: new name, time, old name. Swapping the names would compile, as both
// are strings, and would search for the wrong tag.
const QString renameTag =
    QStringLiteral("UPDATE tag_rows SET name = ?, updated_at = ? WHERE name = ?");
} // namespace Sql

// One row or none; more than one is an error.
template<typename T>
std::optional<T> single(MyDatabase &db, const QString &sql, const SqlValues &parameters,
                        T (*read)(const SqliteStatement &))
{
    // Stays empty until the callback sees a row, so a query without a match returns nullopt. A
    // second row finds it filled and ends the query with an exception instead of silently picking
    // one.
    std::optional<T> result;
    db.query(sql, parameters, [&](const SqliteStatement &statement) {
        if (result) {
            // The first parameter serves only to make the message useful. If there is none, or it
            // is not text, get_if leads to a null pointer and the message shows empty quotes.
            const QString *key =
                parameters.isEmpty() ? nullptr : std::get_if<QString>(&parameters.constFirst());
            throw TooManyRowsError(QStringLiteral("The database holds more than one row for \"%1\"")
                                       .arg(key ? *key : QString()));
        }
        result = read(statement);
    });
    return result;
}

// Fits only statements whose first column is the title, such as titleById.
QString readTitle(const SqliteStatement &statement)
{
    return statement.text(0);
}

// Fire-and-forget writes report their failure to the log only.
template<typename F> void withoutWaiting(const char *operation, F &&write)
{
    // The write runs right here, before the function returns, so lambdas may capture the caller's
    // arguments by reference. Only exceptions derived from std::exception are logged; anything
    // else passes through to the caller.
    try {
        write();
    } catch (const std::exception &error) {
        qWarning().noquote() << operation << "failed:" << error.what();
    }
}
} // namespace

std::optional<KeloCardRow> MyDatabase::retrieveKeloCardRowById(const QString &id)
{
    return single(*this, Sql::keloCardById, {id}, &RowReader::keloCardRow);
}

Watched<std::optional<KeloCardRow>> MyDatabase::watchRetrieveKeloCardRowById(const QString &id)
{
    // The closure keeps its own copy of id, because it can run after the caller's string is gone.
    // It also holds this object's pointer, so it must not run once the database object is
    // destroyed.
    return watch<std::optional<KeloCardRow>>({Tables::keloCardRows},
                                             [this, id] { return retrieveKeloCardRowById(id); });
}

std::optional<KeloCardRow> MyDatabase::retrieveKeloCardRowByTitle(const QString &title)
{
    return single(*this, Sql::keloCardByTitle, {title}, &RowReader::keloCardRow);
}

std::optional<QString> MyDatabase::retrieveTitleOfKeloCardRow(const QString &id)
{
    return single(*this, Sql::titleById, {id}, &readTitle);
}

std::optional<TagRow> MyDatabase::retrieveTagRowById(const QString &id)
{
    return single(*this, Sql::tagById, {id}, &RowReader::tagRow);
}

// Returns how many rows went away, 0 for an unknown id. The announcement goes out in that case
// too; only an exception from execute skips it.
int MyDatabase::deleteKeloCardRowById(const QString &id)
{
    const int deleted = execute(Sql::deleteKeloCard, {id});
    announce({Tables::keloCardRows});
    return deleted;
}

// Works on the trash table alone; a card with the same id in the main table stays.
int MyDatabase::deleteDeletedKeloCardRowById(const QString &id)
{
    const int deleted = execute(Sql::deleteTrashRow, {id});
    announce({Tables::keloCardTrashRows});
    return deleted;
}

// Runs the same statement as setKeloCardRowUpdatedAt, but a failure ends in the log and the caller
// never learns of it. Use the other method where the caller must know.
void MyDatabase::updateKeloCardRowUpdatedAt(const QString &id, const QDateTime &time)
{
    withoutWaiting("updateKeloCardRowUpdatedAt", [&] {
        execute(Sql::touchKeloCard, {sqlTime(time), id});
        announce({Tables::keloCardRows});
    });
}

// Lets exceptions reach the caller, unlike updateKeloCardRowUpdatedAt.
void MyDatabase::setKeloCardRowUpdatedAt(const QString &id, const QDateTime &time)
{
    execute(Sql::touchKeloCard, {sqlTime(time), id});
    announce({Tables::keloCardRows});
}

// Finds the tag by name, not by id as the card methods do.
void MyDatabase::updateTagRowUpdatedAt(const QString &name, const QDateTime &time)
{
    withoutWaiting("updateTagRowUpdatedAt", [&] {
        execute(Sql::touchTag, {sqlTime(time), name});
        announce({Tables::tagRows});
    });
}

void MyDatabase::updateTagRowName(const QString &oldName, const QString &newName,
                                  const QDateTime &time)
{
    withoutWaiting("updateTagRowName", [&] {
        // A rename is a plain UPDATE that does not pass through RowWriter::write, so the length
        // limit has to be checked here. An over-long name throws before the UPDATE and leaves the
        // row as it was. validate also looks for required columns, so this call can succeed only
        // while the tag table requires nothing besides name.
        RowWriter::validate(Schema::table(Tables::tagRows), {{QStringLiteral("name"), newName}});
        execute(Sql::renameTag, {newName, sqlTime(time), oldName});
        announce({Tables::tagRows});
    });
}

// Does not announce anything, so each caller has to do so after its writes. The conflict rule
// travels as an int and is turned back into the enum here; pass only values converted from
// RowWriter::Conflict.
void MyDatabase::writeRow(const QString &table, const ColumnValues &present, int conflict)
{
    RowWriter::write(connection(), Schema::table(table), present,
                     static_cast<RowWriter::Conflict>(conflict));
}

// When the id already exists, only the fields present in the partial row are overwritten; the
// absent ones keep their stored values.
void MyDatabase::createOrUpdateKeloCardRow(const KeloCardRowPartial &row)
{
    writeRow(Tables::keloCardRows, columnsOf(row), int(RowWriter::Conflict::upsertOnId));
    announce({Tables::keloCardRows});
}

void MyDatabase::createDeletedKeloCardRow(const KeloCardTrashRowPartial &row)
{
    writeRow(Tables::keloCardTrashRows, columnsOf(row), int(RowWriter::Conflict::upsertOnId));
    announce({Tables::keloCardTrashRows});
}

void MyDatabase::createOrUpdateProjectRow(const ProjectRowPartial &row)
{
    writeRow(Tables::projectRows, columnsOf(row), int(RowWriter::Conflict::upsertOnId));
    announce({Tables::projectRows});
}

void MyDatabase::createOrUpdateConfigRow(const ConfigRowPartial &row)
{
    writeRow(Tables::configRows, columnsOf(row), int(RowWriter::Conflict::upsertOnId));
    announce({Tables::configRows});
}

template<typename Row>
void MyDatabase::batch(const QString &table, const QList<Row> &rows, int conflict)
{
    // An empty list opens no transaction and wakes no watcher.
    if (rows.isEmpty()) {
        return;
    }
    const TableSpec &spec = Schema::table(table);
    // All rows are checked before the transaction begins, so one bad row at the end of the list
    // stops the batch before its first insert. writeRow validates again as part of each write.
    for (const Row &row : rows) {
        RowWriter::validate(spec, columnsOf(row));
    }
    transaction([&] {
        for (const Row &row : rows) {
            writeRow(table, columnsOf(row), conflict);
        }
        // One announcement covers the whole batch, however many rows it has.
        announce({table});
    });
}

void MyDatabase::batchCreateOrUpdateTagRow(const QList<TagRowPartial> &rows)
{
    // With orIgnore, a row that collides with a stored one on a unique key is skipped, so the
    // existing tag keeps its values.
    batch(Tables::tagRows, rows, int(RowWriter::Conflict::orIgnore));
}

void MyDatabase::batchCreateOrUpdateKeloCardTagRow(const QList<KeloCardTagRowPartial> &rows)
{
    // With orReplace, SQLite deletes the colliding row and inserts the new one. Absent columns
    // therefore get defaults, not the values of the old row.
    batch(Tables::keloCardTagRows, rows, int(RowWriter::Conflict::orReplace));
}

void MyDatabase::batchCreateOrUpdateEdgeRow(const QList<EdgeRowPartial> &rows)
{
    batch(Tables::edgeRows, rows, int(RowWriter::Conflict::orReplace));
}

void MyDatabase::batchCreateOrUpdateReferenceRow(const QList<ReferenceRowPartial> &rows)
{
    batch(Tables::referenceRows, rows, int(RowWriter::Conflict::orReplace));
}

void MyDatabase::batchCreateOrUpdateKeloCardProjectRow(const QList<KeloCardProjectRowPartial> &rows)
{
    batch(Tables::keloCardProjectRows, rows, int(RowWriter::Conflict::orIgnore));
}

void MyDatabase::deleteProjectWithKeloCards(const QString &projectId)
{
    // The cards go first, while the project row still exists, and both steps share one
    // transaction.
    transaction([&] {
        deleteAllKeloCardsOfProject(projectId);
        deleteProjectById(projectId);
    });
}
