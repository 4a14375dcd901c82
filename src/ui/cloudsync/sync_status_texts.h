#pragma once

#include "sync/sync_status.h"

#include <QString>

// The words the interface uses for the state of the cloud backup, as keys of
// the translation table: QML shows them with qsTranslate, so they follow a
// change of language.
namespace SyncStatusTexts {
// After "Cloud backup" in the settings: "(unset)", "(connected)", "(syncing)"
// or "(failed)" (which has no translation: the same in every language).
QString statusKey(SyncStatus status);
// The action button of the cloud backup screen.
QString actionKey(SyncStatus status);
} // namespace SyncStatusTexts
