/*
 * Holds one process-wide sharer, null until installed; replacing it deletes nothing.
 */
#include "file_sharer.h"

namespace {
FileSharer *installedSharer = nullptr;
} // namespace

FileSharer *FileSharer::installed()
{
    return installedSharer;
}

void FileSharer::install(FileSharer *sharer)
{
    installedSharer = sharer;
}
