#pragma once

#include "mdimport/imported_note.h"

#include <QString>
#include <optional>

// Reads a file of our own Markdown export: "# " + title, "* id: " + id, the
// optional "* tags: ", "* parents: " and "* children: " lines, an empty line,
// then the content exactly as stored. Any other text is not such a file.
class ExportedNoteReader {
public:
    // Title, content, tags and parent titles; times are left to the caller.
    static std::optional<ImportedNote> read(const QString &text);
    // The names of a "[[a]], [[b]]" list.
    static std::optional<QStringList> referenceNames(const QString &list);
};
