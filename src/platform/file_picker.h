#pragma once

#include <QString>
#include <functional>

// Asks the user for a file to open or a path to save to. The desktops'
// implementation shows the file dialogs; tests install a double that answers
// at once.
class FilePicker {
public:
    using Chosen = std::function<void(const QString &localPath)>;

    virtual ~FilePicker() = default;

    // Calls chosen with the file the user picked, later or at once; not at all
    // when the user cancels. False when no dialog could be shown.
    virtual bool pickOpenFile(const QString &title, Chosen chosen) = 0;
    // The same for a file to write, the suggested file name filled in.
    virtual bool pickSaveFile(const QString &title, const QString &suggestedName,
                              Chosen chosen) = 0;

    // The picker installed for the process, or none.
    static FilePicker *installed();
    // Installs the picker (not owned); nullptr removes it.
    static void install(FilePicker *picker);
};
