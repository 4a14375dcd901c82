#pragma once

#include "mdimport/markdown_import_report.h"
#include "mdimport/markdown_source.h"

#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QString>

// Finds the Markdown files (*.md, *.markdown, any letter case) below a folder,
// folder by folder, each folder's files in file-name order and its subfolders
// after them. Hidden folders (a name starting with ".") are passed over;
// folders reached through links are read once: a link back into a folder
// already read is reported instead of followed. A link (to a folder or a
// Markdown file) whose target lies outside the folder is reported and not
// followed.
class MarkdownFolderScanner {
public:
    struct Result {
        QList<MarkdownSource> files;
        QList<MarkdownImportReport::Skipped> skipped;
    };

    static Result scan(const QString &root);
    static bool isMarkdownName(const QString &name);

private:
    explicit MarkdownFolderScanner(const QString &root);
    void scanFolder(const QString &relativeFolder);
    bool leadsOutside(const QFileInfo &entry) const;
    QString relative(const QString &folder, const QString &name) const;

    QString m_root;
    QString m_canonicalRoot;
    QSet<QString> m_visited; // canonical paths of the folders read
    Result m_result;
};
