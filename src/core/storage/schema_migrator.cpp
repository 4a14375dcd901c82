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
} // namespace

namespace SchemaMigrator {

void migrate(SqliteConnection &connection)
{
    const qint64 version = connection.userVersion();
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

} // namespace SchemaMigrator
