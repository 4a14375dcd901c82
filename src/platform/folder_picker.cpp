/*
 * Holds the process-wide picker that install sets and installed hands out.
 */
#include "folder_picker.h"

namespace {
FolderPicker *installedPicker = nullptr;
} // namespace

FolderPicker *FolderPicker::installed()
{
    return installedPicker;
}

void FolderPicker::install(FolderPicker *picker)
{
    installedPicker = picker;
}
