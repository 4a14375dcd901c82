#pragma once

class SqliteConnection;

// Creates a new database or upgrades an older one to the current version.
namespace SchemaMigrator {
void migrate(SqliteConnection &connection);
}
