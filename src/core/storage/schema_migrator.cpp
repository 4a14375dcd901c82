#include "storage/schema_migrator.h"

#include "storage/sqlite_connection.h"
#include "storage/table_schema.h"

#include <cstdio>

namespace {
void createAll(SqliteConnection &connection)
{
    for (const SchemaEntity &entity : Schema::creationOrder()) {
        connection.execute(entity.statement);
    }
}

void upgradeFrom(SqliteConnection &connection, int version)
{
    for (int from = version; from <= Schema::version; ++from) {
        std::printf("======= Executing migration from==%d ========\n", from);
        std::fflush(stdout);
        for (const QString &name : Schema::upgradeSteps(from)) {
            connection.execute(Schema::entity(name).statement);
        }
    }
}
void upgrade(SqliteConnection &connection, qint64 version)
{
    if (version >= Schema::version) {
        return;
    }
    if (version == 0) {
        createAll(connection);
    } else {
        upgradeFrom(connection, int(version));
    }
    connection.setUserVersion(Schema::version);
}
} // namespace

namespace SchemaMigrator {

void migrate(SqliteConnection &connection)
{
    if (connection.userVersion() >= Schema::version) {
        return;
    }
    // All or nothing: a step that fails (a full disk, a kill) leaves the file
    // at its old version, and the next open starts over. The version is read
    // again under the write lock: another process may have just upgraded it.
    connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        upgrade(connection, connection.userVersion());
        connection.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            connection.execute(QStringLiteral("ROLLBACK"));
        } catch (const std::exception &) {
            // SQLite already rolled back on its own (for example after a full disk).
        }
        throw;
    }
}

} // namespace SchemaMigrator
