#pragma once

#include <QString>
#include <functional>

// Asks the user for a folder. The desktops' implementation shows a folder
// dialog; tests install a double that answers at once.
class FolderPicker {
public:
    using Chosen = std::function<void(const QString &localPath)>;

    virtual ~FolderPicker() = default;

    // Calls chosen with the folder the user picked, later or at once; not at
    // all when the user cancels. False when no dialog could be shown.
    virtual bool pickFolder(const QString &title, Chosen chosen) = 0;

    // The picker installed for the process, or none.
    static FolderPicker *installed();
    // Installs the picker (not owned); nullptr removes it.
    static void install(FolderPicker *picker);
};
