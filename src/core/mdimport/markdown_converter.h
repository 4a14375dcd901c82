#pragma once

#include <QString>
#include <QStringList>

class NoteLinks;

// Turns the Markdown body of one note into card markup: bold and italic in
// either form, list items as "* " (indentation kept), "$…$" and "$$…$$" as
// formulas, wiki links and links to notes of the folder as "[[title]]",
// external links as "text (address)", headings as bold lines, images and
// embeds as their file name in brackets. Fenced code, inline code and
// formula blocks are kept verbatim; whatever the markup cannot say stays as
// plain text. Inline "#tags" are collected (and kept in the text).
class MarkdownConverter {
public:
    struct Result {
        QString content;
        QStringList tags;
        QStringList attachments; // paths from the imported folder, or addresses
    };

    // folder: the linking note's folder, relative to the imported folder.
    MarkdownConverter(const NoteLinks &links, const QString &folder);

    Result convert(const QString &body);

private:
    QString convertLine(const QString &line);
    QString convertInline(const QString &text);
    QString wikiLink(const QString &inner) const;
    QString markdownLink(const QString &text, const QString &url) const;
    QString attachmentPath(const QString &url) const;
    QString attachment(const QString &path, const QString &name);
    void addTag(QString tag);

    const NoteLinks &m_links;
    QString m_folder;
    Result m_result;
};
