#pragma once

#include "storage/query_results.h"
#include "storage/row_changes.h"
#include "storage/rows.h"
#include "storage/sql_value.h"
#include "storage/watched.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class SqliteConnection;
class SqliteStatement;

// The database of cards, tags, links, projects, trash and configuration.
// The connection opens at the first statement, which also creates or upgrades
// the schema. Writes announce their tables; watched reads re-run on the next
// turn of the event loop, once for any number of writes in between.
class MyDatabase : public QObject, public ChangeSource {
    Q_OBJECT
public:
    // Empty path: the application's database file.
    explicit MyDatabase(const QString &path = {}, QObject *parent = nullptr);
    ~MyDatabase() override;

    static MyDatabase &instance();

    QString path() const;
    bool isOpen() const { return bool(m_connection); }
    void close();
    SqliteConnection &connection();

    // Runs body inside one transaction; nested calls join the outer one.
    // Announcements are made once, after the outermost commit.
    template<typename F> auto transaction(F &&body) -> decltype(body());
    bool inTransaction() const { return m_transactionDepth > 0; }

    void announce(const TableSet &tables);
    // Announces tables whose content was replaced wholesale (no row detail).
    void announceReplaced(const TableSet &tables);
    // How many changes were announced so far, delivered or not: what was read
    // before a change may be out of date.
    quint64 announcementCount() const { return m_announcements; }
    // Delivers pending announcements now instead of on the next event-loop turn.
    void flushAnnouncements();
    // Whether another connection (the command-line tool, a second window)
    // committed to the file since the last look; if so, every table is
    // announced as replaced, so every watched read runs again. One pragma.
    bool refreshIfChangedOutside();
    Subscription addWatcher(const TableSet &tables, ChangeListener listener) override;
    // The names of all tables, to watch every change.
    static TableSet everyTable();

    template<typename T> Watched<T> watch(const TableSet &tables, std::function<T()> read)
    {
        return Watched<T>(this, tables, std::move(read));
    }

    // Text queries
    QList<TagRow> listTagsByName(const QStringList &names);
    bool hasDuplicatedTitle(const QString &title, const QString &excludedId);
    QList<ListTagsByFuzzyNameResult> listTagsByFuzzyName(const QString &pattern,
                                                         const QStringList &excludedNames);
    Watched<QList<TagRow>> listTagRows();
    QList<ListTagWithKeloCardCountsResult> listTagWithKeloCardCounts();
    QList<ListKeloCardsByTitlesResult> listKeloCardsByTitles(const QStringList &titles);
    // Newest first, as the list of all cards.
    QList<KeloCardRow> listKeloCardsBySearch(const QString &pattern);
    // The ids of those rows alone, in the same order.
    QStringList listKeloCardIdsBySearch(const QString &pattern);
    // The rows of the cards with the ids, in the order of the ids.
    QList<KeloCardRow> listKeloCardRowsWithIds(const QStringList &ids);
    qint64 countKeloCardRows();
    QList<KeloCardTagRow> listKeloCardTagsByTag(const QString &tagName);
    Watched<QList<KeloCardRow>> listKeloCards();
    // The first rows of the list of all cards: newest first, the later row
    // first among those saved at the same time.
    QList<KeloCardRow> listNewestKeloCardRows(int limit);
    // The rows of that list whose title or content is LIKE each of the
    // patterns and which `keep` accepts, in its order; the others are dropped.
    QList<KeloCardRow>
    listNewestKeloCardRowsWhere(const QStringList &likeEach,
                                const std::function<bool(const KeloCardRow &)> &keep);
    QList<ListKeloCardsByFuzzyNameResult> listKeloCardsByFuzzyName(const QString &pattern,
                                                                   const QStringList &excludedIds);
    ProjectRow retrieveProjectsById(const QString &projectId);
    QStringList listProjectIdsOfKeloCard(const QString &keloCardId);
    bool hasDuplicatedProjectName(const QString &projectName, const QString &excludeProjectId);
    Watched<QList<ProjectRow>> listProjectRows();
    Watched<QList<ConfigRow>> listConfigRows();
    QList<ListProjectsWithKeloCardCountsResult> listProjectsWithKeloCardCounts();
    QList<KeloCardProjectRow> listKeloCardsByProjectId(const QString &projectId);
    Watched<QList<KeloCardTrashRow>> listDeletedKeloCards();

    // Text updates
    void updateReferencedKeloCardsByChangedTitle(const QString &oldTitle, const QString &newTitle,
                                                 const QString &keloCardId);
    void deleteReferencesOfKeloCard(const QString &keloCardId);
    void deleteParentsOfKeloCard(const QString &keloCardId);
    void deleteTagsOfKeloCard(const QString &keloCardId);
    void updateProjectNameById(const QString &newName, const QString &projectId);
    void deleteKeloCardOfProject(const QString &projectId, const QString &keloCardId);
    void deleteProjectById(const QString &projectId);
    void deleteAllKeloCardsOfProject(const QString &projectId);
    void clearTrash();
    void vacuum();

    // Row operations
    std::optional<KeloCardRow> retrieveKeloCardRowById(const QString &id);
    Watched<std::optional<KeloCardRow>> watchRetrieveKeloCardRowById(const QString &id);
    std::optional<KeloCardRow> retrieveKeloCardRowByTitle(const QString &title);
    std::optional<QString> retrieveTitleOfKeloCardRow(const QString &id);
    std::optional<TagRow> retrieveTagRowById(const QString &id);
    int deleteKeloCardRowById(const QString &id);
    int deleteDeletedKeloCardRowById(const QString &id);
    // The three below swallow their errors: callers do not wait for them.
    void updateKeloCardRowUpdatedAt(const QString &id, const QDateTime &time);
    void updateTagRowUpdatedAt(const QString &name, const QDateTime &time);
    void updateTagRowName(const QString &oldName, const QString &newName, const QDateTime &time);
    // Sets a card's updated_at, failing with the database's error.
    void setKeloCardRowUpdatedAt(const QString &id, const QDateTime &time);
    void createOrUpdateKeloCardRow(const KeloCardRowPartial &row);
    void createDeletedKeloCardRow(const KeloCardTrashRowPartial &row);
    void createOrUpdateProjectRow(const ProjectRowPartial &row);
    void createOrUpdateConfigRow(const ConfigRowPartial &row);
    void batchCreateOrUpdateTagRow(const QList<TagRowPartial> &rows);
    void batchCreateOrUpdateKeloCardTagRow(const QList<KeloCardTagRowPartial> &rows);
    void batchCreateOrUpdateEdgeRow(const QList<EdgeRowPartial> &rows);
    void batchCreateOrUpdateReferenceRow(const QList<ReferenceRowPartial> &rows);
    void batchCreateOrUpdateKeloCardProjectRow(const QList<KeloCardProjectRowPartial> &rows);
    void deleteProjectWithKeloCards(const QString &projectId);

    // Relation loads, each runnable once (first()) or watched.
    Watched<QList<KeloCardTagJoinRow>> listKeloCardTagRowsByCardIds(const QStringList &ids);
    Watched<QList<EdgeJoinRow>> listEdgeRowsWithCardByCardIds(const QStringList &ids,
                                                              bool withReverse = false);
    Watched<QList<ReferenceJoinRow>> listReferenceRowsWithCardByCardIds(const QStringList &ids,
                                                                        bool withReverse = false);

    // Runs a statement with the given parameters and calls onRow for each row.
    void query(const QString &sql, const SqlValues &parameters,
               const std::function<void(const SqliteStatement &)> &onRow);
    // Runs a statement that returns no rows; returns the number of rows changed.
    int execute(const QString &sql, const SqlValues &parameters = {});

private:
    struct Watcher {
        TableSet tables;
        ChangeListener listener;
    };

    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    void queue(const ChangeSet &changes);
    qint64 dataVersion();
    void writeRow(const QString &table, const QList<QPair<QString, SqlValue>> &present,
                  int conflict);
    template<typename Row> void batch(const QString &table, const QList<Row> &rows, int conflict);

    QString m_path;
    std::unique_ptr<SqliteConnection> m_connection;
    int m_transactionDepth = 0;
    quint64 m_announcements = 0;
    // PRAGMA data_version as last seen: it changes when another connection commits.
    qint64 m_seenDataVersion = 0;
    ChangeSet m_transactionChanges;
    ChangeSet m_pendingChanges;
    bool m_flushScheduled = false;
    std::map<quint64, Watcher> m_watchers;
    quint64 m_nextWatcherId = 1;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

template<typename F> auto MyDatabase::transaction(F &&body) -> decltype(body())
{
    if (m_transactionDepth > 0) {
        return body();
    }
    beginTransaction();
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            commitTransaction();
        } else {
            auto result = body();
            commitTransaction();
            return result;
        }
    } catch (...) {
        rollbackTransaction();
        throw;
    }
}
