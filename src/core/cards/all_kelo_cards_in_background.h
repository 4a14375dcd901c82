#pragma once

#include "cards/kelo_card.h"
#include "storage/subscription.h"
#include "storage/watched.h"

#include <QList>
#include <functional>

class MyDatabase;

// The list of all cards read on a connection of its own in a worker thread, so
// that the calling thread goes on (drawing its first frame, say). The changes
// written meanwhile are applied once the list has arrived; then every later
// change is, as it comes. Each list delivered equals a fresh load. The
// listeners run in the calling thread, the first time with the whole list.
Subscription watchAllKeloCardsInBackground(MyDatabase &database,
                                           std::function<void(const QList<KeloCard> &)> onData,
                                           ErrorListener onError);
