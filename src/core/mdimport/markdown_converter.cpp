/*
 * Rewrites a Markdown body line by line as card markup. convert() tracks fences and formula blocks
 * and passes the remaining lines to convertLine(), which handles the line's form and leaves its
 * words to convertInline(). That method replaces each match of one combined pattern and calls
 * itself for nested text. Tags and attachments found on the way gather in m_result, so a converter
 * serves one body: a second convert() would still carry the first one's finds.
 */
#include "mdimport/markdown_converter.h"

#include "mdimport/note_links.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace {
using RE = QRegularExpression;

// At one position the first alternative that fits wins, so code comes before everything else and
// "$$" before "$". Bold and italic with asterisks are not listed, as they are card markup already
// and pass through. The guards keep ordinary text intact: "$5-$6" is no formula because a digit
// follows the second "$", "snake_case_name" has no italic part, and "#123" is no tag because a tag
// needs a character other than a digit.
const RE &inlinePattern()
{
    static const RE pattern(
        QStringLiteral("(?<code>(?<ticks>`+).+?\\k<ticks>)"
                       "|(?<display>\\$\\$.+?\\$\\$)"
                       "|(?<!\\$)\\$(?<math>[^\\s$](?:[^$\\n]*[^\\s$])?)\\$(?![\\d$])"
                       "|!\\[\\[(?<embed>[^\\]\\n]+)\\]\\]"
                       "|!\\[(?<alt>[^\\]\\n]*)\\]\\((?<image>[^)\\s]*)(?:\\s+\"[^\"]*\")?\\)"
                       "|\\[\\[(?<wiki>[^\\]\\n]+)\\]\\]"
                       "|\\[(?<text>[^\\]\\n]*)\\]\\((?<url>[^)\\s]*)(?:\\s+\"[^\"]*\")?\\)"
                       "|(?<![\\p{L}\\p{N}_])__(?<bold>\\S(?:.*?\\S)?)__(?![\\p{L}\\p{N}_])"
                       "|(?<![\\p{L}\\p{N}_])_(?<italic>[^\\s_](?:[^_\\n]*[^\\s_])?)_(?![\\p{L}\\p{N}_])"
                       "|(?<![^\\s(])#(?<tag>[\\p{L}\\p{N}_\\-/]*[\\p{L}_\\-/][\\p{L}\\p{N}_\\-/]*)"
                       "|(?<escape>\\\\.)"),
        RE::UseUnicodePropertiesOption);
    return pattern;
}

// White space must follow the hash marks, so "#tag" stays a tag. Closing hash marks are left out
// of the capture: "## Plan ##" gives "Plan".
const RE heading(QStringLiteral("^ {0,3}#{1,6}(?:\\s+(.*?))?(?:\\s+#+)?\\s*$"));
const RE listItem(QStringLiteral("^(\\s*)(?:[-+*]|\\d+[.)])\\s+(.*)$"));
const RE rule(QStringLiteral("^\\s{0,3}([-*_])(?:\\s*\\1){2,}\\s*$"));
const RE fence(QStringLiteral("^\\s{0,3}(`{3,}|~{3,})"));
const RE scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));

QString lastPathPart(const QString &path)
{
    // Decoding comes first, so an encoded slash also separates: "img/my%20pic.png" gives "my
    // pic.png". Without a slash, lastIndexOf() returns -1 and the whole name is kept.
    const QString decoded = QUrl::fromPercentEncoding(path.toUtf8());
    return decoded.mid(decoded.lastIndexOf(QLatin1Char('/')) + 1);
}

bool closesFence(const QString &line, const QString &opening)
{
    // A closing line holds nothing but the fence character, at least as often as the opening:
    // "````" is not closed by "```", and "```cpp" closes nothing.
    const QString trimmed = line.trimmed();
    return trimmed.size() >= opening.size() &&
           trimmed == QString(trimmed.size(), opening.at(0));
}
} // namespace

MarkdownConverter::MarkdownConverter(const NoteLinks &links, const QString &folder)
    : m_links(links), m_folder(folder)
{
}

MarkdownConverter::Result MarkdownConverter::convert(const QString &body)
{
    QStringList lines;
    QString openFence;
    bool inFormula = false;
    for (const QString &line : body.split(QLatin1Char('\n'))) {
        // An open fence is tested before anything else, so a "$$" line inside code does not start
        // a formula block.
        if (!openFence.isEmpty()) {
            openFence = closesFence(line, openFence) ? QString() : openFence;
            lines.append(line);
        } else if (const auto match = fence.match(line); match.hasMatch()) {
            openFence = match.captured(1);
            lines.append(line);
        } else if (line.trimmed() == QLatin1String("$$")) {
            inFormula = !inFormula;
            lines.append(line);
        } else {
            lines.append(inFormula ? line : convertLine(line));
        }
    }
    m_result.content = lines.join(QLatin1Char('\n'));
    return m_result;
}

QString MarkdownConverter::convertLine(const QString &line)
{
    // Rules must be tested before list items, or "- - -" would be turned into "* - -".
    if (rule.match(line).hasMatch()) {
        return line;
    }
    if (const auto match = heading.match(line); match.hasMatch() && match.hasCaptured(1)) {
        return QLatin1String("**") + convertInline(match.captured(1)) + QLatin1String("**");
    }
    if (const auto match = listItem.match(line); match.hasMatch()) {
        // Numbered items lose their number: "  3. Milk" becomes "  * Milk".
        return match.captured(1) + QLatin1String("* ") + convertInline(match.captured(2));
    }
    return convertInline(line);
}

QString MarkdownConverter::convertInline(const QString &text)
{
    QString out;
    qsizetype copied = 0;
    auto matches = inlinePattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        // The text between the previous match and this one is copied as it stands; copied marks
        // how far the input has been used.
        out += QStringView(text).mid(copied, m.capturedStart() - copied);
        copied = m.capturedEnd();
        if (m.hasCaptured(u"math")) {
            out += QLatin1String("$$") + m.captured(u"math") + QLatin1String("$$");
        } else if (m.hasCaptured(u"embed")) {
            const QString name = m.captured(u"embed").section(QLatin1Char('|'), 0, 0).trimmed();
            out += attachment(name, lastPathPart(name));
        } else if (m.hasCaptured(u"image")) {
            const QString url = m.captured(u"image");
            out += attachment(attachmentPath(url), lastPathPart(url));
        } else if (m.hasCaptured(u"wiki")) {
            out += wikiLink(m.captured(u"wiki"));
        } else if (m.hasCaptured(u"url")) {
            out += markdownLink(convertInline(m.captured(u"text")), m.captured(u"url"));
        } else if (m.hasCaptured(u"bold")) {
            out += QLatin1String("**") + convertInline(m.captured(u"bold")) + QLatin1String("**");
        } else if (m.hasCaptured(u"italic")) {
            out += QLatin1Char('*') + convertInline(m.captured(u"italic")) + QLatin1Char('*');
        } else {
            if (m.hasCaptured(u"tag")) {
                addTag(m.captured(u"tag"));
            }
            out += m.captured(0); // code, display formulas, tags and escapes as written
        }
    }
    out += QStringView(text).mid(copied);
    return out;
}

QString MarkdownConverter::wikiLink(const QString &inner) const
{
    // "Note#Part|words" links to the title found for "Note"; the heading and the alias are
    // dropped, as the card link holds only a title.
    const QString target = inner.section(QLatin1Char('|'), 0, 0);
    const QString name = target.section(QLatin1Char('#'), 0, 0).trimmed();
    if (name.isEmpty()) { // a heading of the same note: its words
        const QString alias = inner.section(QLatin1Char('|'), 1);
        return alias.isEmpty() ? target.section(QLatin1Char('#'), 1).trimmed() : alias;
    }
    return QLatin1String("[[") + m_links.wikiTitle(name) + QLatin1String("]]");
}

QString MarkdownConverter::markdownLink(const QString &text, const QString &url) const
{
    if (!scheme.match(url).hasMatch()) {
        // Only an address without a scheme can name a note of the folder; one that matches no note
        // is written out like an external link.
        if (const std::optional<QString> title = m_links.fileTitle(m_folder, url)) {
            return QLatin1String("[[") + *title + QLatin1String("]]");
        }
    }
    if (text.isEmpty() || text == url) {
        return url;
    }
    return text + QLatin1String(" (") + url + QLatin1Char(')');
}

// A relative address as a path from the imported folder; others as written.
QString MarkdownConverter::attachmentPath(const QString &url) const
{
    if (scheme.match(url).hasMatch()) {
        return url;
    }
    const QString path = QUrl::fromPercentEncoding(url.toUtf8());
    // With folder "a/b", "../img/x%201.png" becomes "a/img/x 1.png", so notes in different folders
    // report the same file under the same path.
    return QDir::cleanPath(m_folder.isEmpty() ? path : m_folder + QLatin1Char('/') + path);
}

QString MarkdownConverter::attachment(const QString &path, const QString &name)
{
    if (!m_result.attachments.contains(path)) {
        m_result.attachments.append(path);
    }
    return QLatin1Char('[') + name + QLatin1Char(']');
}

void MarkdownConverter::addTag(QString tag)
{
    // The pattern lets a tag end in slashes: "work/" is collected as "work", and a tag of slashes
    // alone is dropped.
    while (tag.endsWith(QLatin1Char('/'))) {
        tag.chop(1);
    }
    if (!tag.isEmpty() && !m_result.tags.contains(tag)) {
        m_result.tags.append(tag);
    }
}
