#include "cards/all_kelo_cards_in_background.h"

#include "cards/all_kelo_cards_loader.h"
#include "storage/my_database.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

namespace {
struct Reading {
    std::shared_ptr<AllKeloCardsLoader> loader;
    std::exception_ptr error;
};

// Every card, read in the load's one transaction: one state of the file,
// whatever other connections write meanwhile.
Reading readAllCards(const QString &path)
{
    try {
        MyDatabase database(path);
        auto loader = std::make_shared<AllKeloCardsLoader>(database);
        loader->load();
        return {loader, {}};
    } catch (...) {
        // The connection closed with the database, which ended the transaction.
        return {{}, std::current_exception()};
    }
}

struct BackgroundList {
    std::shared_ptr<AllKeloCardsLoader> loader; // empty until the list has arrived
    QList<ChangeSet> pending;                   // written before it arrived
    Subscription changes;
    QFutureWatcher<Reading> reading;
};

using Listener = std::function<void(const QList<KeloCard> &)>;

void report(const std::exception_ptr &error, const ErrorListener &onError)
{
    if (onError) {
        onError(error);
    }
}

void takeChanges(BackgroundList &state, const ChangeSet &changes, const Listener &onData,
                 const ErrorListener &onError)
{
    if (!state.loader) {
        state.pending.append(changes);
        return;
    }
    try {
        onData(state.loader->apply(changes));
    } catch (...) {
        report(std::current_exception(), onError);
    }
}

// The list read aside takes its changes from the caller's database from now
// on, beginning with those written while it was read.
void takeArrivedList(BackgroundList &state, MyDatabase &database, const Listener &onData,
                     const ErrorListener &onError)
{
    const Reading read = state.reading.result();
    if (read.error) {
        // The next change reads the whole list again, in this thread.
        state.loader = std::make_shared<AllKeloCardsLoader>(database);
        state.pending.clear();
        report(read.error, onError);
        return;
    }
    // Writes of this process not yet announced join the pending ones.
    database.flushAnnouncements();
    read.loader->readFrom(database);
    state.loader = read.loader;
    try {
        for (const ChangeSet &changes : std::exchange(state.pending, {})) {
            read.loader->apply(changes);
        }
        onData(read.loader->cards());
    } catch (...) {
        report(std::current_exception(), onError);
    }
}

// The database tells the writes of other processes from the moment its
// connection opens: opened before the list is read aside, no write falls
// between what the list holds and what is told later.
void openToTellOutsideChanges(MyDatabase &database, const ErrorListener &onError)
{
    try {
        database.connection();
    } catch (...) {
        report(std::current_exception(), onError);
    }
}
} // namespace

Subscription watchAllKeloCardsInBackground(MyDatabase &database, Listener onData,
                                           ErrorListener onError)
{
    auto state = std::make_shared<BackgroundList>();
    const std::weak_ptr<BackgroundList> weak = state;
    state->changes = database.addWatcher(AllKeloCardsLoader::tables(),
                                         [weak, onData, onError](const ChangeSet &changes) {
                                             if (const auto current = weak.lock()) {
                                                 takeChanges(*current, changes, onData, onError);
                                             }
                                         });
    QObject::connect(&state->reading, &QFutureWatcherBase::finished, &state->reading,
                     [weak, &database, onData, onError] {
                         if (const auto current = weak.lock()) {
                             takeArrivedList(*current, database, onData, onError);
                         }
                     });
    openToTellOutsideChanges(database, onError);
    state->reading.setFuture(QtConcurrent::run(readAllCards, database.path()));
    return Subscription([state] {
        state->changes.cancel();
        state->reading.disconnect();
    });
}
