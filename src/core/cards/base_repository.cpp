/*
 * Falls back to the shared database instance when none is given.
 */
#include "cards/base_repository.h"

#include "storage/my_database.h"

BaseRepository::BaseRepository(MyDatabase *database)
    : m_database(database ? database : &MyDatabase::instance())
{
}
