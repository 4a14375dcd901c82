/*
 * Pairs a read function with the tables it depends on. listen() runs the read once for the current
 * result, then registers the same closure with the ChangeSource, which calls it on later changes.
 * Results go to onData; the closure ignores which rows changed and reads everything again.
 */
#pragma once

#include "storage/row_changes.h"
#include "storage/subscription.h"

#include <exception>
#include <functional>

using ErrorListener = std::function<void(const std::exception_ptr &)>;
using ChangeListener = std::function<void(const ChangeSet &)>;

// Something that tells listeners which tables changed.
class ChangeSource {
public:
    virtual ~ChangeSource() = default;
    virtual Subscription addWatcher(const TableSet &tables, ChangeListener listener) = 0;
};

// A read that runs again whenever one of its tables is announced as changed.
// Listening emits the current result at once.
template<typename T> class Watched {
public:
    using Reader = std::function<T()>;
    using Listener = std::function<void(const T &)>;

    Watched(ChangeSource *source, TableSet tables, Reader read)
        : m_source(source), m_tables(std::move(tables)), m_read(std::move(read))
    {
    }

    Subscription listen(Listener onData, ErrorListener onError = {}) const
    {
        auto emitResult = [read = m_read, onData = std::move(onData),
                           onError = std::move(onError)](const ChangeSet &) {
            try {
                onData(read());
            } catch (...) {
                // Without an error listener the exception reaches whoever triggered the read. An
                // exception thrown by onData itself takes this path too.
                if (!onError) {
                    throw;
                }
                onError(std::current_exception());
            }
        };
        // If this first run throws, no watcher is registered.
        emitResult(ChangeSet());
        return m_source->addWatcher(m_tables, std::move(emitResult));
    }

    T first() const { return m_read(); }
    const TableSet &tables() const { return m_tables; }

private:
    // Not owned: the source must still exist whenever listen() is called.
    ChangeSource *m_source;
    TableSet m_tables;
    Reader m_read;
};
