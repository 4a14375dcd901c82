/*
 * Keeps the titles of the folder's notes under three keys and looks links up in them. A lookup
 * sees just the notes added so far, so all of them have to be added before links are converted.
 */
#include "mdimport/note_links.h"

#include "mdimport/markdown_folder_scanner.h"
#include "mdimport/markdown_note_reader.h"

#include <QDir>
#include <QUrl>

namespace {
QString stem(const QString &path)
{
    return MarkdownFolderScanner::isMarkdownName(path) ? MarkdownNoteReader::titleOfFileName(path)
                                                       : path;
}

QString fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
// Of two notes with the same name, the first keeps it.
void insertFirst(QHash<QString, QString> &names, const QString &name, const QString &title)
{
    if (!names.contains(name)) {
        names.insert(name, title);
    }
}
} // namespace

void NoteLinks::add(const MarkdownSource &source, const QString &title)
{
    m_byPath.insert(source.relativePath, title);
    insertFirst(m_byPathStem, stem(source.relativePath), title);
    insertFirst(m_byName, stem(fileNameOf(source.relativePath)), title);
}

QString NoteLinks::wikiTitle(const QString &target) const
{
    const QString wanted = stem(target);
    // The path is tried before the name, so "Plan" leads to a Plan at the top of the folder even
    // if one in a subfolder was added earlier.
    if (const auto found = m_byPathStem.constFind(wanted); found != m_byPathStem.cend()) {
        return *found;
    }
    return m_byName.value(fileNameOf(wanted), target);
}

std::optional<QString> NoteLinks::fileTitle(const QString &folder, const QString &link) const
{
    // Cutting at "#" before decoding keeps an encoded "%23" as part of the file name.
    QString path = QUrl::fromPercentEncoding(link.section(QLatin1Char('#'), 0, 0).toUtf8());
    if (path.isEmpty() || path.startsWith(QLatin1Char('/'))) {
        return std::nullopt;
    }
    // From folder "a/b" the link "../c.md" becomes "a/c.md". A path that climbs out of the folder
    // keeps its "../" and matches nothing.
    path = QDir::cleanPath(folder.isEmpty() ? path : folder + QLatin1Char('/') + path);
    for (const QString &candidate : {path, path + QLatin1String(".md")}) {
        if (const auto found = m_byPath.constFind(candidate); found != m_byPath.cend()) {
            return *found;
        }
    }
    return std::nullopt;
}
