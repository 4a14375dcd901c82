/*
 * Opens a Qt Quick folder dialog from a small inline QML source, starting in the home folder, and
 * hands the chosen folder to the callback as a local path.
 */
#include "quick_folder_picker.h"

#include <QDir>
#include <QUrl>

QuickFolderPicker::QuickFolderPicker(QQmlEngine *engine) : m_dialog(engine) {}

bool QuickFolderPicker::pickFolder(const QString &title, Chosen chosen)
{
    const QVariantMap properties{
        {QStringLiteral("title"), title},
        {QStringLiteral("currentFolder"), QUrl::fromLocalFile(QDir::homePath())},
    };
    return m_dialog.open(QByteArrayLiteral("import QtQuick.Dialogs\nFolderDialog {}\n"),
                         properties, [chosen = std::move(chosen)](const QObject &dialog) {
                             const QString folder =
                                 dialog.property("selectedFolder").toUrl().toLocalFile();
                             // A URL that is not a local file converts to an empty path, and then
                             // the callback is not run.
                             if (!folder.isEmpty()) {
                                 chosen(folder);
                             }
                         });
}
