/*
 * Walks a folder tree and sorts what it finds into files to read and entries to report. scan()
 * makes a fresh scanner for each run, and scanFolder() calls itself with paths relative to the
 * root. Links are judged by canonical paths: leadsOutside() compares them with the root's, and
 * m_visited holds those of the folders already read.
 */
#include "mdimport/markdown_folder_scanner.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString linkLoopReason = QStringLiteral("folder link already followed");
const QString notRegularReason = QStringLiteral("not a regular file");
const QString outsideReason = QStringLiteral("link to outside the folder");
} // namespace

MarkdownFolderScanner::MarkdownFolderScanner(const QString &root)
    : m_root(QDir(root).absolutePath()), m_canonicalRoot(QFileInfo(root).canonicalFilePath())
{
}

MarkdownFolderScanner::Result MarkdownFolderScanner::scan(const QString &root)
{
    MarkdownFolderScanner scanner(root);
    scanner.scanFolder(QString());
    return scanner.m_result;
}

bool MarkdownFolderScanner::isMarkdownName(const QString &name)
{
    return name.endsWith(QLatin1String(".md"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".markdown"), Qt::CaseInsensitive);
}

// A dangling link has no canonical path: it stays, to be reported as what it is.
bool MarkdownFolderScanner::leadsOutside(const QFileInfo &entry) const
{
    const QString target = entry.canonicalFilePath();
    // The added slash keeps a neighbour such as "/notes-old" from passing as part of "/notes". A
    // link to the root itself is not outside; scanFolder() finds it in m_visited.
    return !target.isEmpty() && target != m_canonicalRoot &&
           !target.startsWith(m_canonicalRoot + QLatin1Char('/'));
}

QString MarkdownFolderScanner::relative(const QString &folder, const QString &name) const
{
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

void MarkdownFolderScanner::scanFolder(const QString &relativeFolder)
{
    const QDir dir(relativeFolder.isEmpty() ? m_root : m_root + QLatin1Char('/') + relativeFolder);
    // Marked before the entries are looked at, so a link to this very folder is recognised.
    m_visited.insert(dir.canonicalPath());
    // System makes the listing include dangling links and special files, which can then be
    // reported. Hidden lets in Markdown files whose name starts with a dot, while such folders are
    // passed over below.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
    QStringList subfolders;
    for (const QFileInfo &entry : entries) {
        const QString path = relative(relativeFolder, entry.fileName());
        if (entry.isDir()) {
            if (entry.fileName().startsWith(QLatin1Char('.'))) {
                continue;
            }
            if (leadsOutside(entry)) {
                m_result.skipped.append({path, outsideReason});
            } else if (m_visited.contains(entry.canonicalFilePath())) {
                m_result.skipped.append({path, linkLoopReason});
            } else {
                subfolders.append(path);
            }
        } else if (isMarkdownName(entry.fileName())) {
            if (leadsOutside(entry)) {
                m_result.skipped.append({path, outsideReason});
            } else if (entry.isFile()) {
                m_result.files.append({path, entry.absoluteFilePath(), relativeFolder});
            } else {
                m_result.skipped.append({path, notRegularReason});
            }
        }
    }
    // Going down only after the loop puts this folder's files ahead of those in its subfolders. If
    // "a" links to its sibling "b", both are in the list: "a" is read first and "b" is then
    // reported.
    for (const QString &subfolder : std::as_const(subfolders)) {
        // A sibling may have reached it through a link meanwhile.
        const QString canonical = QFileInfo(m_root + QLatin1Char('/') + subfolder).canonicalFilePath();
        if (m_visited.contains(canonical)) {
            m_result.skipped.append({subfolder, linkLoopReason});
        } else {
            scanFolder(subfolder);
        }
    }
}
