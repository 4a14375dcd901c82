// The text queries, text updates and relation loads of the database.
#include "storage/database_error.h"
#include "storage/expanded_list.h"
#include "storage/my_database.h"
#include "storage/row_columns.h"
#include "storage/row_writer.h"
#include "storage/sqlite_connection.h"
#include "storage/table_schema.h"

#include <algorithm>

namespace {
namespace Sql {
// The "(…)" marks where ExpandedList::expand puts the numbered parameters of a list, so statements
// holding it must be expanded before they are prepared.
const QString listTagsByName = QStringLiteral("SELECT * FROM tag_rows WHERE name IN (…)");
// readBoolean finds the result column by the text that follows "select ". Keep that exact start
// and a single column without an alias, here and in hasDuplicatedProjectName.
const QString hasDuplicatedTitle = QStringLiteral(
    "select exists (select 1 from kelo_card_rows where title = ? and id != ? limit 1)");
// The pattern is parameter 1 and the excluded names follow from 2. listTagsByFuzzyName cuts out
// the text " limit 50" when it filters in memory, so a new limit has to be changed there too.
const QString listTagsByFuzzyName =
    QStringLiteral("select id, name from tag_rows where name like :fuzzyName and name not in (…) "
                   "order by updated_at desc limit 50");
const QString listTagRows = QStringLiteral("SELECT * FROM tag_rows order by updated_at desc");
// Grouping the link table yields no row for a tag without cards, so callers get no zero counts
// from it.
const QString listTagWithKeloCardCounts =
    QStringLiteral("select tag_id, count(tag_id) as count from kelo_card_tag_rows group by tag_id");
const QString listKeloCardsByTitles =
    QStringLiteral("select id, title from kelo_card_rows where title in (…)");
// A named parameter used twice is still one parameter in SQLite, so a single bound pattern serves
// both the title and the content.
const QString listKeloCardsBySearch =
    QStringLiteral("select * from kelo_card_rows where title like :query or content like :query "
                   "order by updated_at desc, rowid desc");
// The where clause and the order must stay equal to those of listKeloCardsBySearch, as the ids are
// promised in the order of its rows.
const QString listKeloCardIdsBySearch =
    QStringLiteral("select id from kelo_card_rows where title like :query or content like :query "
                   "order by updated_at desc, rowid desc");
// No order is asked for, since listKeloCardRowsWithIds arranges the rows by the caller's ids.
const QString listKeloCardsWithIds = QStringLiteral("select * from kelo_card_rows where id in (…)");
const QString countKeloCards = QStringLiteral("select count(*) from kelo_card_rows");
// %1: a where clause, or nothing.
const QString listKeloCardsWhere =
    QStringLiteral("select * from kelo_card_rows%1 order by updated_at desc, rowid desc");
const QString listKeloCardTagsByTag =
    QStringLiteral("select * from kelo_card_tag_rows where tag_id in (select id from tag_rows "
                   "where name = ?) order by created_at desc");
const QString listKeloCards =
    QStringLiteral("select * from kelo_card_rows order by updated_at desc");
const QString listNewestKeloCards =
    QStringLiteral("select * from kelo_card_rows order by updated_at desc, rowid desc limit ?");
// As with the tags, the text " limit 20" is removed by listKeloCardsByFuzzyName on its in-memory
// path and must match it.
const QString listKeloCardsByFuzzyName =
    QStringLiteral("select id, title from kelo_card_rows where title like :fuzzyName and id not "
                   "in (…) order by updated_at desc limit 20");
const QString retrieveProjectsById = QStringLiteral("SELECT * FROM project_rows WHERE id = ?");
const QString listProjectIdsOfKeloCard = QStringLiteral(
    "select project_id from kelo_card_project_rows where kelo_card_id = :keloCardId");
const QString hasDuplicatedProjectName =
    QStringLiteral("select exists (select 1 from project_rows where name = :projectName and id "
                   "!= :excludeProjectId limit 1)");
const QString listProjectRows =
    QStringLiteral("SELECT * FROM project_rows order by updated_at desc");
const QString listConfigRows = QStringLiteral("SELECT * FROM config_rows");
const QString listProjectsWithKeloCardCounts =
    QStringLiteral("select project_id, count(project_id) as count from kelo_card_project_rows "
                   "group by project_id");
const QString listKeloCardsByProjectId =
    QStringLiteral("select * from kelo_card_project_rows where project_id = :projectId order by "
                   "created_at desc");
const QString listDeletedKeloCards =
    QStringLiteral("select * from kelo_card_trash_rows order by updated_at desc");

// Values are bound by position, and SQLite numbers named parameters by first appearance: old title
// 1, new title 2, card id 3. Moving a name within the text changes the order that the caller must
// pass.
const QString updateReferencedKeloCardsByChangedTitle =
    QStringLiteral("update kelo_card_rows set \"content\" = \"replace\"(\"content\", :oldTitle, "
                   ":newTitle) where id in (select kelo_card_id from reference_rows where "
                   "reference_kelo_card_id = :keloCardId)");
const QString deleteReferencesOfKeloCard =
    QStringLiteral("delete from reference_rows where kelo_card_id = ?");
const QString deleteParentsOfKeloCard =
    QStringLiteral("delete from edge_rows where kelo_card_id = ?");
const QString deleteTagsOfKeloCard =
    QStringLiteral("delete from kelo_card_tag_rows where kelo_card_id = ?");
const QString updateProjectNameById =
    QStringLiteral("update project_rows set \"name\" = :newName where id = :projectId");
const QString deleteKeloCardOfProject =
    QStringLiteral("delete from kelo_card_project_rows where project_id = :projectId and "
                   "kelo_card_id = :keloCardId");
const QString deleteProjectById = QStringLiteral("delete from project_rows where id = :projectId");
const QString deleteAllKeloCardsOfProject =
    QStringLiteral("delete from kelo_card_project_rows where project_id = :projectId");
const QString clearTrash = QStringLiteral("delete from kelo_card_trash_rows");
const QString vacuum = QStringLiteral("VACUUM");

// readTagJoin reads these columns by position: 0 to 3 are the link and 4 to 7 the tag. The inner
// join leaves out links whose tag row does not exist.
const QString keloCardTagJoin = QStringLiteral(
    "SELECT kelo_card_tag_rows.id, kelo_card_tag_rows.kelo_card_id, kelo_card_tag_rows.tag_id, "
    "kelo_card_tag_rows.created_at, tag_rows.id, tag_rows.name, tag_rows.created_at, "
    "tag_rows.updated_at FROM kelo_card_tag_rows INNER JOIN tag_rows ON tag_rows.id = "
    "kelo_card_tag_rows.tag_id WHERE kelo_card_tag_rows.kelo_card_id IN (…) "
    "ORDER BY kelo_card_tag_rows.rowid");
// The rowid comes first because inWrittenOrderOnce sorts and compares links by it. Both inner
// joins must match, so an edge with a missing child or parent card is not returned.
const QString edgeJoin = QStringLiteral(
    "SELECT edge_rows.rowid, child.id, child.title, parent.id, parent.title FROM edge_rows "
    "INNER JOIN kelo_card_rows child ON child.id = edge_rows.kelo_card_id "
    "INNER JOIN kelo_card_rows parent ON parent.id = edge_rows.parent_kelo_card_id "
    "WHERE edge_rows.kelo_card_id IN (…)");
// Appended to the where clause of edgeJoin. Within one statement the OR returns an edge once even
// if both its cards are listed.
const QString edgeJoinReverse = QStringLiteral(" OR edge_rows.parent_kelo_card_id IN (…)");
const QString edgeJoinOrder = QStringLiteral(" ORDER BY edge_rows.rowid");
const QString referenceJoin = QStringLiteral(
    "SELECT reference_rows.rowid, referenced.id, referenced.title, reference.id, reference.title "
    "FROM reference_rows "
    "INNER JOIN kelo_card_rows reference ON reference.id = reference_rows.reference_kelo_card_id "
    "INNER JOIN kelo_card_rows referenced ON referenced.id = reference_rows.kelo_card_id "
    "WHERE reference_rows.kelo_card_id IN (…)");
const QString referenceJoinReverse =
    QStringLiteral(" OR reference_rows.reference_kelo_card_id IN (…)");
const QString referenceJoinOrder = QStringLiteral(" ORDER BY reference_rows.rowid");
} // namespace Sql

// Runs the statement through MyDatabase::query and turns each row into a T while the statement
// stands on it. The read functions take columns by position, so the select list and the reader
// have to change together.
template<typename T>
QList<T> collect(MyDatabase &db, const QString &sql, const SqlValues &parameters,
                 T (*read)(const SqliteStatement &))
{
    QList<T> rows;
    db.query(sql, parameters,
             [&](const SqliteStatement &statement) { rows.append(read(statement)); });
    return rows;
}

// Runs a statement with an expanded list, in chunks when the list is longer
// than one statement may carry.
// SQLite resolves numbered parameters in time proportional to their count, so
// a statement's cost grows with the square of its list: keep lists short.
int listLimit(MyDatabase &db, qsizetype fixedCount)
{
    // The fixed parameters share SQLite's variable limit with the list. With one fixed value, a
    // variable limit of 999 leaves 998 for the list, while a limit of 32766 is capped to 1000.
    constexpr int cheapListLength = 1000;
    return std::min(cheapListLength, db.connection().variableLimit() - int(fixedCount));
}

// Each chunk is a statement of its own, so an order by or a limit in the SQL holds within a chunk
// and not over the joined result. A "not in" list cannot be split this way: a row excluded by one
// chunk would come back from another.
template<typename T>
QList<T> collectExpanded(MyDatabase &db, const QString &sql, const SqlValues &fixed,
                         const QStringList &list, T (*read)(const SqliteStatement &))
{
    const int limit = listLimit(db, fixed.size());
    QList<T> rows;
    for (const QStringList &chunk : ExpandedList::chunks(list, limit)) {
        const QString expanded = ExpandedList::expand(sql, chunk.size(), int(fixed.size()));
        // The fixed values are bound first, matching the count given to expand, which numbers the
        // list after them.
        rows += collect(db, expanded, fixed + ExpandedList::values(chunk), read);
    }
    return rows;
}

// Expects a statement of the form "select exists (…)", which gives one row holding 0 or 1. Any
// other number of rows throws instead of passing for false.
bool readBoolean(MyDatabase &db, const QString &sql, const SqlValues &parameters)
{
    bool found = false;
    int rows = 0;
    db.query(sql, parameters, [&](const SqliteStatement &statement) {
        // SQLite names a column without an alias after its expression text. Skipping the 7
        // characters of "select " leaves exactly that text.
        found = statement.integer(statement.columnIndex(sql.mid(7))) != 0;
        ++rows;
    });
    if (rows != 1) {
        throw DatabaseError(0, QStringLiteral("Expected exactly one row from: %1").arg(sql));
    }
    return found;
}

QString textAt0(const SqliteStatement &statement)
{
    return statement.text(0);
}

ListTagsByFuzzyNameResult readIdName(const SqliteStatement &statement)
{
    return {statement.text(0), statement.text(1)};
}

ListKeloCardsByTitlesResult readIdTitle(const SqliteStatement &statement)
{
    return {statement.text(0), statement.text(1)};
}

ListKeloCardsByFuzzyNameResult readFuzzyCard(const SqliteStatement &statement)
{
    return {statement.text(0), statement.text(1)};
}

ListTagWithKeloCardCountsResult readTagCount(const SqliteStatement &statement)
{
    return {statement.text(0), statement.integer(1)};
}

ListProjectsWithKeloCardCountsResult readProjectCount(const SqliteStatement &statement)
{
    return {statement.text(0), statement.integer(1)};
}

KeloCardTagJoinRow readTagJoin(const SqliteStatement &s)
{
    // Times are stored as integers and converted by timeFromSql. Both rows have an id and a
    // created_at, so only the position tells them apart: 0 and 3 for the link, 4 and 6 for the
    // tag.
    KeloCardTagRow link{s.text(0), s.text(1), s.text(2), timeFromSql(s.integer(3))};
    TagRow tag{s.text(4), s.text(5), timeFromSql(s.integer(6)), timeFromSql(s.integer(7))};
    return {tag, link};
}

EdgeJoinRow readEdgeJoin(const SqliteStatement &s)
{
    return {s.integer(0), s.text(1), s.text(2), s.text(3), s.text(4)};
}

ReferenceJoinRow readReferenceJoin(const SqliteStatement &s)
{
    return {s.integer(0), s.text(1), s.text(2), s.text(3), s.text(4)};
}

// The links a join found statement by statement, as one statement finds them:
// a link matched by both its sides in different statements comes once, and
// all come in the order they were written.
template<typename T> QList<T> inWrittenOrderOnce(QList<T> rows)
{
    // std::unique drops only neighbouring equals, so sorting has to come first. If one chunk gives
    // links 4 and 9 and the next gives 2 and 9, sorting makes 2, 4, 9, 9 and the erase leaves 2,
    // 4, 9.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const T &a, const T &b) { return a.linkRowId < b.linkRowId; });
    rows.erase(std::unique(rows.begin(), rows.end(),
                           [](const T &a, const T &b) { return a.linkRowId == b.linkRowId; }),
               rows.end());
    return rows;
}

// A join over an id list, optionally also matching the reverse side with the
// same numbered parameters. Links come in the order they were written.
QString joinStatement(const QString &base, const QString &reverse, const QString &order,
                      bool withReverse)
{
    // The order must be added last, because an OR condition after ORDER BY is not valid SQL. The
    // reverse part reuses the parameters of the first list, so the ids are bound once and the list
    // limit needs no halving.
    return (withReverse ? base + reverse : base) + order;
}

// Excluding more values than one statement can carry: filter in memory instead.
template<typename T, typename Key>
QList<T> excludeInMemory(QList<T> rows, const QStringList &excluded, Key key, int limit)
{
    const QSet<QString> set(excluded.cbegin(), excluded.cend());
    QList<T> kept;
    for (const T &row : rows) {
        if (!set.contains(key(row))) {
            kept.append(row);
        }
        // Stops as soon as the limit is reached. When fewer rows pass, the loop runs to the end
        // and the result is shorter.
        if (kept.size() == limit) {
            break;
        }
    }
    return kept;
}
} // namespace

QList<TagRow> MyDatabase::listTagsByName(const QStringList &names)
{
    // A name list longer than the limit is read in several statements, and the rows come in no
    // promised order.
    return collectExpanded(*this, Sql::listTagsByName, {}, names, &RowReader::tagRow);
}

bool MyDatabase::hasDuplicatedTitle(const QString &title, const QString &excludedId)
{
    return readBoolean(*this, Sql::hasDuplicatedTitle, {title, excludedId});
}

QList<ListTagsByFuzzyNameResult> MyDatabase::listTagsByFuzzyName(const QString &pattern,
                                                                 const QStringList &excludedNames)
{
    // The 1 stands for the pattern, which takes a parameter beside the names. Where the list limit
    // is 1000, 1000 names still go into the statement and 1001 take the path below.
    if (excludedNames.size() <= listLimit(*this, 1)) {
        const QString sql = ExpandedList::expand(Sql::listTagsByFuzzyName, excludedNames.size(), 1);
        return collect(*this, sql, SqlValues{pattern} + ExpandedList::values(excludedNames),
                       &readIdName);
    }
    QString sql = ExpandedList::expand(Sql::listTagsByFuzzyName, 0, 1);
    // The limit has to go before filtering: the 50 newest matches could all be excluded names,
    // which would hide later matches that qualify.
    sql.remove(QStringLiteral(" limit 50"));
    return excludeInMemory(
        collect(*this, sql, {pattern}, &readIdName), excludedNames,
        [](const ListTagsByFuzzyNameResult &row) { return row.name; }, 50);
}

Watched<QList<TagRow>> MyDatabase::listTagRows()
{
    // The read is kept and run again whenever a change touching tagRows is delivered, so it
    // captures the database and not a result. The other watched lists work the same way with their
    // own tables.
    return watch<QList<TagRow>>({Tables::tagRows}, [this] {
        return collect(*this, Sql::listTagRows, {}, &RowReader::tagRow);
    });
}

QList<ListTagWithKeloCardCountsResult> MyDatabase::listTagWithKeloCardCounts()
{
    return collect(*this, Sql::listTagWithKeloCardCounts, {}, &readTagCount);
}

QList<ListKeloCardsByTitlesResult> MyDatabase::listKeloCardsByTitles(const QStringList &titles)
{
    // Titles without a card yield no row, so the result may be shorter than the list. Each row
    // carries its title for matching it back.
    return collectExpanded(*this, Sql::listKeloCardsByTitles, {}, titles, &readIdTitle);
}

QList<KeloCardRow> MyDatabase::listKeloCardsBySearch(const QString &pattern)
{
    return collect(*this, Sql::listKeloCardsBySearch, {pattern}, &RowReader::keloCardRow);
}

QStringList MyDatabase::listKeloCardIdsBySearch(const QString &pattern)
{
    QStringList ids;
    query(Sql::listKeloCardIdsBySearch, {pattern},
          [&](const SqliteStatement &statement) { ids.append(statement.text(0)); });
    return ids;
}

QList<KeloCardRow> MyDatabase::listKeloCardRowsWithIds(const QStringList &ids)
{
    // Rows arrive chunk by chunk in whatever order SQLite finds them, so they are first indexed by
    // id and then picked in the caller's order.
    QHash<QString, KeloCardRow> byId;
    byId.reserve(ids.size());
    for (KeloCardRow &row :
         collectExpanded(*this, Sql::listKeloCardsWithIds, {}, ids, &RowReader::keloCardRow)) {
        byId.insert(row.id, std::move(row));
    }
    QList<KeloCardRow> rows;
    rows.reserve(byId.size());
    // Ids without a row are skipped and repeated ids repeat their row: asking for b, x, a, b where
    // x does not exist gives b, a, b.
    for (const QString &id : ids) {
        if (const auto found = byId.constFind(id); found != byId.cend()) {
            rows.append(*found);
        }
    }
    return rows;
}

QList<KeloCardTagRow> MyDatabase::listKeloCardTagsByTag(const QString &tagName)
{
    // The tag is looked up by name inside the statement, so an unknown name gives an empty list
    // and no error.
    return collect(*this, Sql::listKeloCardTagsByTag, {tagName}, &RowReader::keloCardTagRow);
}

Watched<QList<KeloCardRow>> MyDatabase::listKeloCards()
{
    // Only keloCardRows is watched, so changes to tags or links alone do not run this read again.
    return watch<QList<KeloCardRow>>({Tables::keloCardRows}, [this] {
        return collect(*this, Sql::listKeloCards, {}, &RowReader::keloCardRow);
    });
}

QList<KeloCardRow> MyDatabase::listNewestKeloCardRows(int limit)
{
    // SQLite takes a negative limit as no limit at all, and 0 returns no rows.
    return collect(*this, Sql::listNewestKeloCards, {limit}, &RowReader::keloCardRow);
}

qint64 MyDatabase::countKeloCardRows()
{
    qint64 count = 0;
    // An aggregate without "group by" yields one row even for an empty table, so the callback runs
    // once and reports 0 there.
    query(Sql::countKeloCards, {},
          [&](const SqliteStatement &statement) { count = statement.integer(0); });
    return count;
}

QList<KeloCardRow>
MyDatabase::listNewestKeloCardRowsWhere(const QStringList &likeEach,
                                        const std::function<bool(const KeloCardRow &)> &keep)
{
    QStringList conditions;
    for (int number = 1; number <= likeEach.size(); ++number) {
        // Both places in a condition use the same number, so each pattern is bound once. Two
        // patterns give "(title like ?1 or content like ?1) and (title like ?2 or content like
        // ?2)". Numbering starts at 1, as SQLite's does.
        conditions << QStringLiteral("(title like ?%1 or content like ?%1)").arg(number);
    }
    // Without patterns the clause is left out entirely, and keep is asked about every card.
    const QString where =
        conditions.isEmpty() ? QString() : QStringLiteral(" where ") + conditions.join(u" and ");
    QList<KeloCardRow> rows;
    // The patterns are bound as values and only the numbered conditions enter the SQL text. The
    // list is not split into chunks, so its length has to stay within SQLite's variable limit.
    query(Sql::listKeloCardsWhere.arg(where), ExpandedList::values(likeEach),
          [&](const SqliteStatement &statement) {
              KeloCardRow row = RowReader::keloCardRow(statement);
              // The filter runs while the statement is still stepping, so rejected rows are
              // dropped one at a time and the whole table is never held in memory.
              if (keep(row)) {
                  rows.append(std::move(row));
              }
          });
    return rows;
}

QList<ListKeloCardsByFuzzyNameResult>
MyDatabase::listKeloCardsByFuzzyName(const QString &pattern, const QStringList &excludedIds)
{
    // Same choice as in listTagsByFuzzyName, but cards are excluded by id and not by the title
    // that the pattern matches.
    if (excludedIds.size() <= listLimit(*this, 1)) {
        const QString sql =
            ExpandedList::expand(Sql::listKeloCardsByFuzzyName, excludedIds.size(), 1);
        return collect(*this, sql, SqlValues{pattern} + ExpandedList::values(excludedIds),
                       &readFuzzyCard);
    }
    QString sql = ExpandedList::expand(Sql::listKeloCardsByFuzzyName, 0, 1);
    // Removed so that excluded cards do not use up the 20 places; excludeInMemory applies the 20
    // afterwards.
    sql.remove(QStringLiteral(" limit 20"));
    return excludeInMemory(
        collect(*this, sql, {pattern}, &readFuzzyCard), excludedIds,
        [](const ListKeloCardsByFuzzyNameResult &row) { return row.id; }, 20);
}

ProjectRow MyDatabase::retrieveProjectsById(const QString &projectId)
{
    const QList<ProjectRow> rows =
        collect(*this, Sql::retrieveProjectsById, {projectId}, &RowReader::projectRow);
    // The project is returned by value and there is no empty result, so a caller that cannot be
    // sure of the id must be ready for NotFoundError.
    if (rows.isEmpty()) {
        throw NotFoundError(QStringLiteral("No project with id %1").arg(projectId));
    }
    if (rows.size() > 1) {
        throw TooManyRowsError(QStringLiteral("More than one project with id %1").arg(projectId));
    }
    return rows.first();
}

QStringList MyDatabase::listProjectIdsOfKeloCard(const QString &keloCardId)
{
    return collect(*this, Sql::listProjectIdsOfKeloCard, {keloCardId}, &textAt0);
}

bool MyDatabase::hasDuplicatedProjectName(const QString &projectName,
                                          const QString &excludeProjectId)
{
    // The values follow the order in which the names appear in the statement: project name first,
    // then the id to leave out.
    return readBoolean(*this, Sql::hasDuplicatedProjectName, {projectName, excludeProjectId});
}

Watched<QList<ProjectRow>> MyDatabase::listProjectRows()
{
    return watch<QList<ProjectRow>>({Tables::projectRows}, [this] {
        return collect(*this, Sql::listProjectRows, {}, &RowReader::projectRow);
    });
}

Watched<QList<ConfigRow>> MyDatabase::listConfigRows()
{
    return watch<QList<ConfigRow>>({Tables::configRows}, [this] {
        return collect(*this, Sql::listConfigRows, {}, &RowReader::configRow);
    });
}

QList<ListProjectsWithKeloCardCountsResult> MyDatabase::listProjectsWithKeloCardCounts()
{
    // Projects without cards are absent from the result, as the counts come from the link table.
    return collect(*this, Sql::listProjectsWithKeloCardCounts, {}, &readProjectCount);
}

QList<KeloCardProjectRow> MyDatabase::listKeloCardsByProjectId(const QString &projectId)
{
    return collect(*this, Sql::listKeloCardsByProjectId, {projectId},
                   &RowReader::keloCardProjectRow);
}

Watched<QList<KeloCardTrashRow>> MyDatabase::listDeletedKeloCards()
{
    return watch<QList<KeloCardTrashRow>>({Tables::keloCardTrashRows}, [this] {
        return collect(*this, Sql::listDeletedKeloCards, {}, &RowReader::keloCardTrashRow);
    });
}

void MyDatabase::updateReferencedKeloCardsByChangedTitle(const QString &oldTitle,
                                                         const QString &newTitle,
                                                         const QString &keloCardId)
{
    // The cards to rewrite are found through reference_rows, so the rows pointing at keloCardId
    // must still exist when this runs. The statement sets content only and leaves updated_at as it
    // is.
    execute(Sql::updateReferencedKeloCardsByChangedTitle, {oldTitle, newTitle, keloCardId});
    // Announcing comes after the write, because announce collects the row changes that the write
    // has recorded. If execute throws, nothing is announced. The updates and deletions below keep
    // the same order.
    announce({Tables::keloCardRows});
}

void MyDatabase::deleteReferencesOfKeloCard(const QString &keloCardId)
{
    // Removes the references this card makes to others. Rows where it is the referenced card are
    // not matched.
    execute(Sql::deleteReferencesOfKeloCard, {keloCardId});
    announce({Tables::referenceRows});
}

void MyDatabase::deleteParentsOfKeloCard(const QString &keloCardId)
{
    // Matches the edges in which the card is the child, so its links to its own children stay.
    execute(Sql::deleteParentsOfKeloCard, {keloCardId});
    announce({Tables::edgeRows});
}

void MyDatabase::deleteTagsOfKeloCard(const QString &keloCardId)
{
    execute(Sql::deleteTagsOfKeloCard, {keloCardId});
    announce({Tables::keloCardTagRows});
}

void MyDatabase::updateProjectNameById(const QString &newName, const QString &projectId)
{
    // Checked before the write because this statement does not go through the row operations. A
    // throw here leaves the project unchanged and unannounced.
    RowWriter::validate(Schema::table(Tables::projectRows), {{QStringLiteral("name"), newName}});
    execute(Sql::updateProjectNameById, {newName, projectId});
    announce({Tables::projectRows});
}

void MyDatabase::deleteKeloCardOfProject(const QString &projectId, const QString &keloCardId)
{
    // Both ids are needed to match, so the card keeps its place in other projects.
    execute(Sql::deleteKeloCardOfProject, {projectId, keloCardId});
    announce({Tables::keloCardProjectRows});
}

void MyDatabase::deleteProjectById(const QString &projectId)
{
    // The statement names the project row only; the links to its cards are the task of
    // deleteAllKeloCardsOfProject, which announces their own table.
    execute(Sql::deleteProjectById, {projectId});
    announce({Tables::projectRows});
}

void MyDatabase::deleteAllKeloCardsOfProject(const QString &projectId)
{
    execute(Sql::deleteAllKeloCardsOfProject, {projectId});
    announce({Tables::keloCardProjectRows});
}

void MyDatabase::clearTrash()
{
    execute(Sql::clearTrash);
    announce({Tables::keloCardTrashRows});
}

// SQLite refuses VACUUM while a transaction is open, so call this outside transaction(). No table
// is announced, as the contents stay the same.
void MyDatabase::vacuum()
{
    execute(Sql::vacuum);
    // Compaction may renumber row ids: the next announcement carries no row detail.
    m_pendingChanges.detailed = false;
}

Watched<QList<KeloCardTagJoinRow>> MyDatabase::listKeloCardTagRowsByCardIds(const QStringList &ids)
{
    // Both tables are watched because a row combines the two: renaming a tag changes the result
    // without touching a link. The ids are captured by value since the read runs again after this
    // call has returned.
    return watch<QList<KeloCardTagJoinRow>>(
        {Tables::keloCardTagRows, Tables::tagRows}, [this, ids] {
            return collectExpanded(*this, Sql::keloCardTagJoin, {}, ids, &readTagJoin);
        });
}

Watched<QList<EdgeJoinRow>> MyDatabase::listEdgeRowsWithCardByCardIds(const QStringList &ids,
                                                                      bool withReverse)
{
    const QString sql =
        joinStatement(Sql::edgeJoin, Sql::edgeJoinReverse, Sql::edgeJoinOrder, withReverse);
    // Card rows are watched as well, since each link carries the titles of both cards.
    return watch<QList<EdgeJoinRow>>({Tables::edgeRows, Tables::keloCardRows}, [this, ids, sql] {
        // With the reverse side included, an edge whose child is in one chunk and whose parent is
        // in another is found twice. Sorting also restores one written order over all chunks,
        // which the SQL gives only within each.
        return inWrittenOrderOnce(collectExpanded(*this, sql, {}, ids, &readEdgeJoin));
    });
}

Watched<QList<ReferenceJoinRow>>
MyDatabase::listReferenceRowsWithCardByCardIds(const QStringList &ids, bool withReverse)
{
    const QString sql = joinStatement(Sql::referenceJoin, Sql::referenceJoinReverse,
                                      Sql::referenceJoinOrder, withReverse);
    return watch<QList<ReferenceJoinRow>>(
        {Tables::referenceRows, Tables::keloCardRows}, [this, ids, sql] {
            // The same merging applies to references: the listed id may be the card that refers or
            // the one referred to, and these may fall in different chunks.
            return inWrittenOrderOnce(collectExpanded(*this, sql, {}, ids, &readReferenceJoin));
        });
}
