/*
 * Maps a sync status to a translation key, returned untranslated. In both functions unset leaves
 * the switch by break and shares the final return with values that match no case.
 */
#include "sync_status_texts.h"

#include <QtGlobal>

namespace SyncStatusTexts {

QString statusKey(SyncStatus status)
{
    switch (status) {
    case SyncStatus::connected:
        return QStringLiteral(QT_TRANSLATE_NOOP("Messages", "(connected)"));
    case SyncStatus::syncing:
        return QStringLiteral(QT_TRANSLATE_NOOP("Messages", "(syncing)"));
    case SyncStatus::unconnected:
        return QStringLiteral("(failed)");
    case SyncStatus::unset:
        break;
    }
    return QStringLiteral(QT_TRANSLATE_NOOP("Messages", "(unset)"));
}

QString actionKey(SyncStatus status)
{
    switch (status) {
    case SyncStatus::connected:
    case SyncStatus::syncing:
        // One text for both states, unlike in statusKey: the button is disabled during either, so
        // a running upload does not change its label.
        return QStringLiteral(QT_TRANSLATE_NOOP("Messages", "Connected"));
    case SyncStatus::unconnected:
        return QStringLiteral(QT_TRANSLATE_NOOP("Messages", "Unconnected, click to retry"));
    case SyncStatus::unset:
        break;
    }
    return QStringLiteral(QT_TRANSLATE_NOOP("Messages", "Save and connect"));
}

} // namespace SyncStatusTexts
