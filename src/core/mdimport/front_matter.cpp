/*
 * Splits a leading metadata block from a note and answers questions about its keys. parse() finds
 * the closing line and feeds the lines before it to addLine(), which groups them into entries of
 * one key line and the lines that follow it. Values are worked out from those raw lines at each
 * request, so keptLines() can give back untaken entries exactly as written.
 */
#include "mdimport/front_matter.h"

#include <QRegularExpression>

namespace {
const QString delimiter = QStringLiteral("---");

QString unquoted(QString text)
{
    text = text.trimmed();
    // The length test keeps a single quote character from counting as both the opening and the
    // closing one.
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') &&
        text.back() == text.front()) {
        return text.mid(1, text.size() - 2);
    }
    return text;
}

QStringList inlineList(const QString &text)
{
    QStringList values;
    for (const QString &item : text.mid(1, text.size() - 2).split(QLatin1Char(','))) {
        if (const QString value = unquoted(item); !value.isEmpty()) {
            values.append(value);
        }
    }
    return values;
}

// The index of the closing delimiter line, or -1.
qsizetype closingLine(const QStringList &lines)
{
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines.at(i).trimmed() == delimiter || lines.at(i).trimmed() == QLatin1String("...")) {
            return i;
        }
    }
    return -1;
}
} // namespace

FrontMatter FrontMatter::parse(const QString &text)
{
    FrontMatter result;
    result.m_body = text;
    if (!text.startsWith(delimiter + QLatin1Char('\n'))) {
        return result;
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    const qsizetype end = closingLine(lines);
    // Without a closing line the block is not front matter, and the whole text stays the body.
    if (end < 0) {
        return result;
    }
    for (qsizetype i = 1; i < end; ++i) {
        result.addLine(lines.at(i));
    }
    result.m_body = lines.mid(end + 1).join(QLatin1Char('\n'));
    return result;
}

void FrontMatter::addLine(const QString &line)
{
    static const QRegularExpression keyLine(QStringLiteral("^([A-Za-z0-9_-]+)\\s*:(.*)$"));
    const QRegularExpressionMatch match = keyLine.match(line);
    if (match.hasMatch()) {
        // Keys are stored in lower case, so callers must ask in lower case. When a key is
        // repeated, the index points to its last entry.
        m_values.insert(match.captured(1).toLower(), m_entries.size());
        m_entries.append({match.captured(1).toLower(), {line}});
    } else if (m_entries.isEmpty()) {
        // Lines before the first key get an entry with an empty key that is not indexed, so
        // keptLines() can still return them.
        m_entries.append({QString(), {line}});
    } else {
        m_entries.last().lines.append(line);
    }
}

QStringList FrontMatter::valuesOf(const Entry &entry)
{
    const QString first = entry.lines.constFirst();
    const QString inlineValue = first.mid(first.indexOf(QLatin1Char(':')) + 1).trimmed();
    // "[a, b]" is a list, but "[[Note]]" is a wiki link and is kept whole as a single text.
    if (inlineValue.startsWith(QLatin1Char('[')) && inlineValue.endsWith(QLatin1Char(']')) &&
        !inlineValue.startsWith(QLatin1String("[["))) {
        return inlineList(inlineValue);
    }
    QStringList values;
    if (!inlineValue.isEmpty()) {
        values.append(unquoted(inlineValue));
    }
    for (qsizetype i = 1; i < entry.lines.size(); ++i) {
        const QString item = entry.lines.at(i).trimmed();
        // A lone "-" is an empty item and adds nothing; for "- a" the cut leaves " a", which
        // unquoted() trims.
        if (item.startsWith(QLatin1String("- ")) || item == QLatin1String("-")) {
            if (const QString value = unquoted(item.mid(1)); !value.isEmpty()) {
                values.append(value);
            }
        }
    }
    return values;
}

QStringList FrontMatter::values(const QString &key) const
{
    return has(key) ? valuesOf(m_entries.at(m_values.value(key))) : QStringList();
}

QStringList FrontMatter::take(const QString &key)
{
    m_taken.insert(key, true);
    return values(key);
}

QString FrontMatter::takeText(const QString &key)
{
    return take(key).value(0);
}

QString FrontMatter::keptLines() const
{
    QStringList kept;
    for (const Entry &entry : m_entries) {
        if (!m_taken.value(entry.key)) {
            kept.append(entry.lines);
        }
    }
    return kept.join(QLatin1Char('\n'));
}
