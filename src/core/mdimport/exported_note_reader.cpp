/*
 * Checks a note text line by line and returns nothing at the first line out of place. read() moves
 * through the header with lineAt(), which gives a line and the start of the next, and
 * referenceNames() splits the bracketed lists. The body is cut off only once the whole header has
 * matched.
 */
#include "mdimport/exported_note_reader.h"

namespace {
const QLatin1String titlePrefix("# ");
const QLatin1String idPrefix("* id: ");
const QLatin1String tagsPrefix("* tags: ");
const QLatin1String parentsPrefix("* parents: ");
const QLatin1String childrenPrefix("* children: ");

// The line starting at position, and the position after its line feed (-1 at the end).
QStringView lineAt(const QString &text, qsizetype position, qsizetype *next)
{
    const qsizetype end = text.indexOf(QLatin1Char('\n'), position);
    *next = end < 0 ? -1 : end + 1;
    return QStringView(text).mid(position, end < 0 ? -1 : end - position);
}
} // namespace

std::optional<QStringList> ExportedNoteReader::referenceNames(const QString &list)
{
    const QLatin1String open("[["), close("]]"), separator("]], [[");
    // For "[[a]], [[b]]" the cut leaves "a]], [[b", which splits into "a" and "b"; "[[]]" gives
    // one empty name.
    if (!list.startsWith(open) || !list.endsWith(close) || list.size() < 4) {
        return std::nullopt;
    }
    return list.mid(2, list.size() - 4).split(separator);
}

std::optional<ImportedNote> ExportedNoteReader::read(const QString &text)
{
    qsizetype next = 0;
    const QStringView titleLine = lineAt(text, 0, &next);
    if (!titleLine.startsWith(titlePrefix) || next < 0 ||
        !lineAt(text, next, &next).startsWith(idPrefix)) {
        return std::nullopt;
    }
    ImportedNote note;
    note.title = titleLine.mid(titlePrefix.size()).toString();
    note.needsConversion = false;
    // The optional lines are accepted in this order only. A line without the prefix leaves next
    // unmoved, so it is tried against the following prefix. Children are checked for form but not
    // stored.
    for (const QLatin1String prefix : {tagsPrefix, parentsPrefix, childrenPrefix}) {
        if (next < 0) {
            return std::nullopt;
        }
        qsizetype after = 0;
        const QStringView line = lineAt(text, next, &after);
        if (!line.startsWith(prefix)) {
            continue;
        }
        const auto names = referenceNames(line.mid(prefix.size()).toString());
        if (!names) {
            return std::nullopt;
        }
        if (prefix == tagsPrefix) {
            note.tags = *names;
        } else if (prefix == parentsPrefix) {
            note.parentTitles = *names;
        }
        next = after;
    }
    // The second test of next sees the value lineAt() has just written: the empty line needs its
    // own line feed, though the body after it may be empty.
    if (next < 0 || !lineAt(text, next, &next).isEmpty() || next < 0) {
        return std::nullopt;
    }
    note.body = text.mid(next);
    return note;
}
