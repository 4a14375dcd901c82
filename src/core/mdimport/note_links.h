#pragma once

#include "mdimport/markdown_source.h"

#include <QHash>
#include <QString>
#include <optional>

// Where links between the notes of the imported folder lead. A wiki link
// names a note by its file name or its path from the folder (with or without
// the extension); a Markdown link by its file path relative to the linking
// note. Both lead to the title the note's card gets. When two notes share a
// name, the name leads to the first one.
class NoteLinks {
public:
    // In the order the notes were found.
    void add(const MarkdownSource &source, const QString &title);

    // The title of the note the wiki link target names, or the target itself.
    QString wikiTitle(const QString &target) const;
    // The title of the note a relative file link from the folder leads to.
    std::optional<QString> fileTitle(const QString &folder, const QString &link) const;

private:
    QHash<QString, QString> m_byPath;     // relative path with extension
    QHash<QString, QString> m_byPathStem; // relative path without extension
    QHash<QString, QString> m_byName;     // file name without extension
};
