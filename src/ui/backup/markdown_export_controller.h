#pragma once

#include "file_job_controller.h"

// The settings entry "Export as Markdown files": every card of the home list
// as one Markdown file in a ZIP archive, saved where the user chooses
// (desktops) or handed to the share sheet (phones), packed off the interface
// thread.
class MarkdownExportController : public FileJobController {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit MarkdownExportController(QObject *parent = nullptr);

    Q_INVOKABLE void exportMarkdown();
};
