/*
 * Turns an exception into a sentence for the user: failureMessage logs the technical text,
 * failureKey picks a translation key by the exception's type, and databaseFailureKey refines
 * database errors by their SQLite code.
 */
#include "failure_message.h"

#include "log/app_log.h"
#include "storage/database_error.h"
#include "ui/i18n/messages.h"

#include <QCoreApplication>
#include <sqlite3.h>

namespace {
const char *databaseFailureKey(const DatabaseError &error)
{
    switch (error.primaryCode()) {
    // Busy and locked share the one message that suggests trying again, since both are lock
    // conflicts that may pass.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QT_TRANSLATE_NOOP("Messages",
                                 "Another program is using the notes; please try again");
    case SQLITE_READONLY:
        return QT_TRANSLATE_NOOP("Messages", "The notes cannot be changed: the file is read-only");
    default:
        return QT_TRANSLATE_NOOP("Messages", "The notes could not be read or written");
    }
}

const char *failureKey(const std::exception &error)
{
    // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, so the types
    // can be tried in turn. Any other exception reaches the general message at the end.
    if (const auto *databaseError = dynamic_cast<const DatabaseError *>(&error)) {
        return databaseFailureKey(*databaseError);
    }
    if (dynamic_cast<const NotFoundError *>(&error)) {
        return QT_TRANSLATE_NOOP("Messages", "The card no longer exists");
    }
    if (dynamic_cast<const ValidationError *>(&error)) {
        return QT_TRANSLATE_NOOP("Messages", "The card cannot be saved as it is");
    }
    return QT_TRANSLATE_NOOP("Messages", "Something went wrong; nothing was changed");
}
} // namespace

QString failureMessage(const std::exception &error)
{
    LOG_ERROR() << "operation failed:" << error.what();
    // The context must be the one the keys are marked with above, or the lookup finds no
    // translation and returns the English key.
    return QCoreApplication::translate(Messages::context, failureKey(error));
}
