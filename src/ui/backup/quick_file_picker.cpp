/*
 * Shows the Qt Quick file dialog for opening or saving and passes the chosen local path on. Both
 * public methods go through open, which sets the dialog's properties; they differ only in the mode
 * and the suggested name.
 */
#include "quick_file_picker.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>

namespace {
// FileDialog.fileMode
constexpr int openFileMode = 0;
constexpr int saveFileMode = 2;

QString startFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The standard location can name a folder that was never created.
    return QDir(documents).exists() ? documents : QDir::homePath();
}
} // namespace

QuickFilePicker::QuickFilePicker(QQmlEngine *engine) : m_dialog(engine) {}

bool QuickFilePicker::pickOpenFile(const QString &title, Chosen chosen)
{
    return open(title, openFileMode, QString(), std::move(chosen));
}

bool QuickFilePicker::pickSaveFile(const QString &title, const QString &suggestedName,
                                   Chosen chosen)
{
    return open(title, saveFileMode, suggestedName, std::move(chosen));
}

bool QuickFilePicker::open(const QString &title, int mode, const QString &suggestedName,
                           Chosen chosen)
{
    const QString folder = startFolder();
    QVariantMap properties{
        {QStringLiteral("title"), title},
        {QStringLiteral("fileMode"), mode},
        {QStringLiteral("currentFolder"), QUrl::fromLocalFile(folder)},
    };
    if (!suggestedName.isEmpty()) {
        properties.insert(QStringLiteral("selectedFile"),
                          QUrl::fromLocalFile(QDir(folder).filePath(suggestedName)));
    }
    return m_dialog.open(QByteArrayLiteral("import QtQuick.Dialogs\nFileDialog {}\n"), properties,
                         [chosen = std::move(chosen)](const QObject &dialog) {
                             const QString file =
                                 dialog.property("selectedFile").toUrl().toLocalFile();
                             // toLocalFile is empty for a URL that is not a local file; chosen is
                             // not called then.
                             if (!file.isEmpty()) {
                                 chosen(file);
                             }
                         });
}
