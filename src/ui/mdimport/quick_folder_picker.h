#pragma once

#include "platform/folder_picker.h"
#include "ui/shell/quick_dialog.h"

class QQmlEngine;

// The desktops' folder picker: the folder dialog of Qt Quick Dialogs (the
// system's own where the platform has one), over the application's window.
class QuickFolderPicker : public FolderPicker {
public:
    explicit QuickFolderPicker(QQmlEngine *engine);

    bool pickFolder(const QString &title, Chosen chosen) override;
    // The dialog on screen, for tests.
    QuickDialog &dialog() { return m_dialog; }

private:
    QuickDialog m_dialog;
};
