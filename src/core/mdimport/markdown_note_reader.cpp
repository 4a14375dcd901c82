/*
 * Turns one file into a note or a reason to skip it. read() loads the bytes up to a limit, decodes
 * them strictly and hands the text to fromText(), which tries the export format first and front
 * matter second. The front matter helpers share one FrontMatter object and take out the keys they
 * understand. What is left over goes back on top of the body, so it must be asked for after the
 * last take.
 */
#include "mdimport/markdown_note_reader.h"

#include "mdimport/exported_note_reader.h"
#include "mdimport/front_matter.h"
#include "storage/table_schema.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {
const QString tooLargeReason = QStringLiteral("larger than 5 MB");
const QString notUtf8Reason = QStringLiteral("not UTF-8 text");
// The number is fixed text, while the check in read() uses Schema::maxTextLength, so the two have
// to change together.
const QString titleTooLongReason = QStringLiteral("title longer than 512 characters");
const QString noTitleReason = QStringLiteral("no title");

// A time of the front matter: an ISO 8601 date or date and time, local when
// it names no zone. Invalid when it is none.
QDateTime frontMatterTime(const QString &text)
{
    QString iso = text.trimmed();
    // A date is 10 characters long, so "2024-03-05 14:30" has its space at index 10 and becomes
    // "2024-03-05T14:30", the form the ISO parser is sure to accept.
    if (iso.size() > 10 && iso.at(10) == u' ') {
        iso[10] = u'T';
    }
    QDateTime time = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!time.isValid()) {
        // Text that is no date and time gets a second try as a date, which stands for the start of
        // that day in local time.
        time = QDate::fromString(iso, Qt::ISODate).startOfDay();
    }
    // Going through whole seconds drops milliseconds and turns a time with a zone into local time.
    return time.isValid() ? QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch()) : QDateTime();
}

// The time under the key, consumed when it is one; else the fallback.
QDateTime takeTime(FrontMatter &frontMatter, const QString &key, const QDateTime &fallback)
{
    // The value is read without taking it, so text that is no time stays among the kept lines. A
    // missing key gives an empty string, which is no time either.
    const QDateTime time = frontMatterTime(frontMatter.values(key).value(0));
    if (!time.isValid()) {
        return fallback; // kept as text
    }
    frontMatter.take(key);
    return time;
}

QStringList frontMatterTags(FrontMatter &frontMatter)
{
    QStringList tags;
    for (const QString &key : {QStringLiteral("tags"), QStringLiteral("tag")}) {
        for (const QString &value : frontMatter.take(key)) {
            // A value may hold several tags: "#a, b a" gives "a" and "b", in order of first
            // appearance.
            for (QString tag : value.split(QRegularExpression(QStringLiteral("[,\\s]+")),
                                           Qt::SkipEmptyParts)) {
                if (tag.startsWith(QLatin1Char('#'))) {
                    tag.remove(0, 1);
                }
                if (!tag.isEmpty() && !tags.contains(tag)) {
                    tags.append(tag);
                }
            }
        }
    }
    return tags;
}

// "[[Title]]" links of up: and parent: (their targets, aliases and headings
// dropped); a value without a link is a title itself.
QStringList frontMatterParents(FrontMatter &frontMatter)
{
    // The capture stops at the first "|", "#" or "]", so "[[Plan#Goals|our plan]]" gives "Plan".
    static const QRegularExpression link(QStringLiteral("\\[\\[([^\\]|#]*)[^\\]]*\\]\\]"));
    QStringList parents;
    for (const QString &key : {QStringLiteral("up"), QStringLiteral("parent")}) {
        for (const QString &value : frontMatter.take(key)) {
            QRegularExpressionMatchIterator links = link.globalMatch(value);
            if (!links.hasNext()) {
                parents.append(value.trimmed());
            }
            while (links.hasNext()) {
                parents.append(links.next().captured(1).trimmed());
            }
        }
    }
    // Empty values and links to a heading alone, such as "[[#Goals]]", leave empty titles behind.
    parents.removeAll(QString());
    return parents;
}

ImportedNote otherNote(QString text, const QDateTime &modified, const QString &fileTitle)
{
    FrontMatter frontMatter = FrontMatter::parse(text);
    ImportedNote note;
    note.title = frontMatter.takeText(QStringLiteral("title")).trimmed();
    if (note.title.isEmpty()) {
        note.title = fileTitle;
    }
    note.tags = frontMatterTags(frontMatter);
    note.parentTitles = frontMatterParents(frontMatter);
    note.createdAt = takeTime(frontMatter, QStringLiteral("created"), modified);
    note.updatedAt = takeTime(frontMatter, QStringLiteral("updated"), modified);
    const QString kept = frontMatter.keptLines();
    // Front matter that no helper took becomes the start of the card's text instead of being lost.
    note.body = kept.isEmpty() ? frontMatter.body() : kept + QLatin1Char('\n') + frontMatter.body();
    return note;
}

std::variant<QByteArray, QString> fileBytes(const MarkdownSource &source)
{
    QFile file(source.absolutePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("unreadable: ") + file.errorString();
    }
    // One byte more than the limit is enough to tell a file that is too large from one of exactly
    // the limit, without loading the rest.
    const QByteArray bytes = file.read(MarkdownNoteReader::maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        return QStringLiteral("unreadable: ") + file.errorString();
    }
    if (bytes.size() > MarkdownNoteReader::maxFileBytes) {
        return tooLargeReason;
    }
    return bytes;
}
} // namespace

QString MarkdownNoteReader::titleOfFileName(const QString &fileName)
{
    // Only the last extension goes: "a.b.md" gives "a.b". A name without a dot is returned whole,
    // because left() does so for -1.
    return fileName.left(fileName.lastIndexOf(QLatin1Char('.')));
}

ImportedNote MarkdownNoteReader::fromText(const MarkdownSource &source, QString text,
                                          const QDateTime &modified)
{
    // Our export keeps a content's own line ends; other notes get line feeds.
    std::optional<ImportedNote> exported = ExportedNoteReader::read(text);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!exported) {
        // The first try needed the untouched text. This one can recognise an export whose CRLF
        // line ends hid it before.
        exported = ExportedNoteReader::read(text);
    }
    ImportedNote note = exported ? *exported
                                 : otherNote(text, modified,
                                             titleOfFileName(QFileInfo(source.relativePath).fileName()));
    if (exported) {
        note.createdAt = modified;
        note.updatedAt = modified;
    }
    note.source = source;
    return note;
}

std::variant<ImportedNote, QString> MarkdownNoteReader::read(const MarkdownSource &source)
{
    const std::variant<QByteArray, QString> bytes = fileBytes(source);
    if (const QString *reason = std::get_if<QString>(&bytes)) {
        return *reason;
    }
    // Stateless makes a sequence cut off at the end of the file an error instead of input to be
    // continued.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(std::get<QByteArray>(bytes));
    // The error flag is set once the decoder's result has become a QString. A null character is
    // valid UTF-8 but counts as binary data here.
    if (decoder.hasError() || text.contains(QChar(0))) {
        return notUtf8Reason;
    }
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(
        QFileInfo(source.absolutePath).lastModified().toSecsSinceEpoch());
    ImportedNote note = fromText(source, text, modified);
    if (note.title.isEmpty()) {
        return noTitleReason;
    }
    if (note.title.size() > Schema::maxTextLength) {
        return titleTooLongReason;
    }
    return note;
}
