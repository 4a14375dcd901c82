/*
 * Holds one process-wide picker by plain pointer; whoever installs it keeps it alive.
 */
#include "file_picker.h"

namespace {
FilePicker *installedPicker = nullptr;
} // namespace

FilePicker *FilePicker::installed()
{
    return installedPicker;
}

void FilePicker::install(FilePicker *picker)
{
    installedPicker = picker;
}
