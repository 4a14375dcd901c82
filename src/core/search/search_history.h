#pragma once

#include <QString>
#include <QStringList>

class SettingsStore;

// The recent queries that led to an opened result, most recent first, kept in
// the settings store under "search_history" as one text: the entries joined
// with "|,|" (no escaping: the separator is dropped from a query before it is
// stored). Nothing is cached: every call reads the store.
class SearchHistory {
public:
    static constexpr qsizetype maxEntries = 20;
    static const QString separator;

    // Works on the given store, or on the process-wide one.
    explicit SearchHistory(SettingsStore *store = nullptr);

    // The stored entries as written; empty when nothing (or no text) is stored.
    QStringList get() const;
    // Puts the query, trimmed and without the separator, in front, drops later repeats, saves;
    // returns the saved history. Throws std::runtime_error when the settings file cannot be written
    // (the store keeps the new history and saves it later).
    QStringList add(const QString &query);
    // Removes every entry equal to the query, saves; returns the saved history.
    // Throws like add.
    QStringList remove(const QString &query);

    static QString serialize(const QStringList &entries);
    // Each entry trimmed, empty entries dropped, the first maxEntries kept.
    static QStringList clean(const QStringList &entries);

private:
    QStringList save(const QStringList &entries);

    SettingsStore *m_store;
};
