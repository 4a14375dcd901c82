#pragma once

class MyDatabase;

// Common base of the repositories: the database they work on.
class BaseRepository {
public:
    explicit BaseRepository(MyDatabase *database = nullptr);
    MyDatabase &database() const { return *m_database; }

private:
    MyDatabase *m_database;
};
