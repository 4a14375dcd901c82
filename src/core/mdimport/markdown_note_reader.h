#pragma once

#include "mdimport/imported_note.h"
#include "mdimport/markdown_source.h"

#include <QString>
#include <variant>

// Reads one Markdown file into a note: a file of our own export as it was
// written, any other file with its front matter (title, tags, parents, times)
// taken apart. A file that cannot become a card gives the reason instead.
class MarkdownNoteReader {
public:
    static constexpr qint64 maxFileBytes = 5 * 1024 * 1024;

    // The note, or the reason the file is skipped.
    static std::variant<ImportedNote, QString> read(const MarkdownSource &source);
    // The note of a file's text; modified stands in for missing times.
    static ImportedNote fromText(const MarkdownSource &source, QString text,
                                 const QDateTime &modified);
    // The file name without its Markdown extension.
    static QString titleOfFileName(const QString &fileName);
};
