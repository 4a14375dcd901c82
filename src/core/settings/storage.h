#pragma once

#include <QString>

class SettingsStore;

// Access to the settings store and the search history kept in it.
namespace storage {
// The process-wide settings store, loaded on first use.
SettingsStore &getStorage();
// The stored search history; a null text when none (or no text) is stored.
QString readStorage();
void writeStorage(const QString &text);
} // namespace storage
