/*
 * Keeps the recent queries as one joined text in the settings store. Both changes follow the same
 * path: get reads and splits the stored text, add or remove edits the list, and save cleans, joins
 * and writes it. The list that save returns is the cleaned one, so callers see what was stored and
 * not what they passed in.
 */
#include "search/search_history.h"

#include "log/app_log.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "settings/storage.h"

#include <QSet>
#include <stdexcept>

namespace {
// Keeps the first of several entries that are equal once trimmed.
QStringList withoutLaterRepeats(const QStringList &entries)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString &entry : entries) {
        // Compared trimmed but kept as written, because stored entries come from get untrimmed;
        // clean trims them later.
        if (!seen.contains(entry.trimmed())) {
            seen.insert(entry.trimmed());
            kept.append(entry);
        }
    }
    return kept;
}
} // namespace

const QString SearchHistory::separator = QStringLiteral("|,|");

SearchHistory::SearchHistory(SettingsStore *store) : m_store(store ? store : &storage::getStorage())
{
}

QStringList SearchHistory::get() const
{
    const QJsonValue stored = m_store->value(SettingsKeys::searchHistory);
    if (!stored.isString()) {
        if (!stored.isUndefined() && !stored.isNull()) {
            LOG_ERROR() << "The stored search history is not a text; it is read as empty";
        }
        return {};
    }
    const QString text = stored.toString();
    // Splitting an empty text would give one empty entry instead of none.
    return text.isEmpty() ? QStringList() : text.split(separator);
}

QStringList SearchHistory::add(const QString &query)
{
    // The separator cannot be part of an entry: it would read back as two.
    const QString entry = QString(query).remove(separator).trimmed();
    // The new entry goes in front before repeats are dropped, so an older copy is the one that
    // goes: "a", "b", "c" plus " b " becomes "b", "a", "c". A blank query becomes an empty entry,
    // which clean drops.
    return save(withoutLaterRepeats(QStringList{entry} + get()));
}

QStringList SearchHistory::remove(const QString &query)
{
    QStringList entries = get();
    entries.removeAll(query);
    return save(entries);
}

QString SearchHistory::serialize(const QStringList &entries)
{
    return entries.join(separator);
}

QStringList SearchHistory::clean(const QStringList &entries)
{
    QStringList cleaned;
    for (const QString &entry : entries) {
        if (const QString trimmed = entry.trimmed(); !trimmed.isEmpty()) {
            cleaned.append(trimmed);
        }
    }
    // Cut after the empty entries are gone, so they take none of the 20 places; the oldest entries
    // at the end are lost first.
    return cleaned.first(std::min(cleaned.size(), maxEntries));
}

QStringList SearchHistory::save(const QStringList &entries)
{
    const QStringList cleaned = clean(entries);
    m_store->write(SettingsKeys::searchHistory, serialize(cleaned));
    // write only changes memory and schedules a save; flushing now lets a failure reach the
    // caller.
    m_store->flush();
    if (m_store->hasPendingWrites()) {
        throw std::runtime_error(QStringLiteral("Could not save the search history to %1")
                                     .arg(m_store->filePath())
                                     .toStdString());
    }
    return cleaned;
}
