#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The YAML block between "---" lines at the start of a note, read as flat
// keys with a text or a list of texts ("[a, b]", "- a" lines, or a scalar).
// Keys taken with take() are consumed; the lines of the others are kept, so
// nothing the note said is lost.
class FrontMatter {
public:
    // Splits the front matter off the text; the body is the rest.
    static FrontMatter parse(const QString &text);

    const QString &body() const { return m_body; }
    bool has(const QString &key) const { return m_values.contains(key); }
    // The values of a key (quotes removed).
    QStringList values(const QString &key) const;
    // The same, consuming the key.
    QStringList take(const QString &key);
    // The first value of a key, consuming it; empty when absent.
    QString takeText(const QString &key);
    // The lines of the keys not taken, in their order.
    QString keptLines() const;

private:
    struct Entry {
        QString key;
        QStringList lines;
    };

    void addLine(const QString &line);
    static QStringList valuesOf(const Entry &entry);

    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_values; // key -> entry index
    QHash<QString, bool> m_taken;
    QString m_body;
};
