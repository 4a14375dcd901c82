#pragma once

#include "platform/file_picker.h"
#include "ui/shell/quick_dialog.h"

class QQmlEngine;

// The desktops' file picker: the file dialog of Qt Quick Dialogs (the
// system's own where the platform has one), over the application's window,
// starting in the documents folder.
class QuickFilePicker : public FilePicker {
public:
    explicit QuickFilePicker(QQmlEngine *engine);

    bool pickOpenFile(const QString &title, Chosen chosen) override;
    bool pickSaveFile(const QString &title, const QString &suggestedName, Chosen chosen) override;
    // The dialog on screen, for tests.
    QuickDialog &dialog() { return m_dialog; }

private:
    // mode: the dialog's fileMode.
    bool open(const QString &title, int mode, const QString &suggestedName, Chosen chosen);

    QuickDialog m_dialog;
};
