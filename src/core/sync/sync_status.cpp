/*
 * Looks up the enumerator's own spelling in Qt's meta-object data, so renaming one changes the
 * text.
 */
#include "sync/sync_status.h"

#include <QMetaEnum>

QString SyncStatusNames::name(SyncStatus status)
{
    return QString::fromLatin1(QMetaEnum::fromType<SyncStatus>().valueToKey(int(status)));
}
