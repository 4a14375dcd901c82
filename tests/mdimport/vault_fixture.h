#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

// A folder of Markdown notes as another notes application leaves it, built
// in a temporary folder: front matter, nested and hidden folders, aliases,
// headings, embeds, tags, a name used twice, a file that is not UTF-8, one
// over 5 MB, a title over 512 characters and a folder link back up.
struct VaultFixture {
    QTemporaryDir dir;
    QString root = dir.filePath(QStringLiteral("Vault"));

    // Every file's time, unless its front matter says otherwise.
    static QDateTime fileTime() { return QDateTime(QDate(2022, 3, 4), QTime(5, 6, 7)); }

    bool write(const QString &path, const QByteArray &bytes) const
    {
        const QString full = root + QLatin1Char('/') + path;
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile file(full);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
               file.flush() && file.setFileTime(fileTime(), QFileDevice::FileModificationTime);
    }

    bool build() const
    {
        return write("index.md",
                     "---\ntitle: Home\ntags: [start]\ncreated: 2020-01-01T10:00:00\n---\n"
                     "# Welcome\nSee [[Ideas|my ideas]], [[Daily/2024-01-01#Morning]] and "
                     "[[Outside]].\n![[photo.png]]\n#home") &&
               write("Ideas.md", "- one\n- two #idea/sub\n") &&
               write("Daily/2024-01-01.md",
                     "---\nup: \"[[index]]\"\naliases: [New year]\n---\n"
                     "## Morning\nWent [to the ideas](../Ideas.md).") &&
               write("Daily/Ideas.md", "Same name, other folder: **dup**") &&
               write("Deep/Nested/leaf.md", "$x$ and __bold__ ![img](pics/a%20b.png)") &&
               write(".obsidian/workspace.md", "hidden settings") &&
               write(".trash/old.md", "thrown away") && write("notes.txt", "not Markdown") &&
               write("latin1.md", "caf\xe9") &&
               write("big.md", QByteArray(5 * 1024 * 1024 + 1, 'a')) &&
               write("long.md", "---\ntitle: " + QByteArray(513, 'L') + "\n---\nx") &&
               QFile::link(QStringLiteral(".."), root + QStringLiteral("/Deep/Nested/up"));
    }
};
