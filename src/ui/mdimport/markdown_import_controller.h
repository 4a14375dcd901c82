#pragma once

#include "mdimport/markdown_import_report.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class QuickFolderPicker;

// The settings entry that imports a folder of Markdown notes: asks for the
// folder, imports it off the interface thread on a connection of its own
// (the import is one transaction), shows its progress, then tells the user
// how many cards were made and how many files were skipped.
class MarkdownImportController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    // Cards written out of all, 0 to 1; -1 while the files are read.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
public:
    explicit MarkdownImportController(QObject *parent = nullptr);
    // Waits for an import that is still running.
    ~MarkdownImportController() override;

    bool running() const { return m_running; }
    double progress() const;
    QString progressText() const;

    // Opens the folder picker; the chosen folder is imported.
    Q_INVOKABLE void chooseFolder();
    // Imports the folder in the background; ignored while an import runs.
    void importFolder(const QString &folder);

signals:
    void runningChanged();
    void progressChanged();
    // The message shown at the end, for those who wait for it.
    void finished(const QString &message, bool failed);

private:
    struct Outcome {
        std::optional<MarkdownImportReport> report;
        QString failure; // translated
    };

    static Outcome run(const QString &databasePath, const QString &folder,
                       const std::function<void(int, int)> &progress);
    void setProgress(int done, int total);
    void onFinished();

    QFutureWatcher<Outcome> m_watcher;
    std::unique_ptr<QuickFolderPicker> m_desktopPicker;
    bool m_running = false; // until its outcome is shown
    int m_done = 0;
    int m_total = 0;
};
