#pragma once

#include "markup/markup_scanner.h"

#include <QString>
#include <QStringView>

// One recognition pattern of the card markup. Each pattern is matched by a
// small hand-written scanner that behaves exactly like its ECMAScript regular
// expression `source()` (case-sensitive, not multi-line, working on UTF-16
// code units) applied as a sticky match: the match must begin exactly at the
// given offset, and "^" matches only at offset 0 of the content.
class MarkupPattern {
public:
    // The outcome of one match. For the patterns with a body (the text
    // between a pair of markers) the body's range is given as well.
    struct Match {
        qsizetype length = -1;
        qsizetype bodyStart = -1;
        qsizetype bodyEnd = -1;

        bool matched() const { return length >= 0; }
    };

    // "(\n+|^)\s*\* "
    static MarkupPattern listMarker();
    // "\*(.+?)\*" with `markerLength` asterisks on each side.
    static MarkupPattern emphasis(qsizetype markerLength);
    // "\[\[.*?\]\]"
    static MarkupPattern reference();
    // "\$\$.*?\$\$" with dot matching all.
    static MarkupPattern formula();
    // "[^* \[\]\n\$]+"
    static MarkupPattern textRun();
    // The text itself, escaped.
    static MarkupPattern literal(const QString &text);

    const QString &source() const { return m_source; }
    bool dotAll() const { return m_dotAll; }

    // Matches at `offset` of the scanner's content cut at `limit`, as if the
    // content ended there. One scanner serves every match over one content.
    Match matchAt(MarkupScanner &scanner, qsizetype offset, qsizetype limit) const;

private:
    enum class Kind { ListMarker, Delimited, TextRun, Literal };

    MarkupPattern(Kind kind, QString source);
    MarkupPattern(QString source, QString marker, QString closingMarker, qsizetype minimumBody,
                  bool dotAll);

    static Match matchListMarker(MarkupScanner &scanner, qsizetype offset, QStringView content);
    Match matchDelimited(MarkupScanner &scanner, qsizetype offset, QStringView content) const;
    static Match matchTextRun(qsizetype offset, QStringView content);
    Match matchLiteral(qsizetype offset, QStringView content) const;

    Kind m_kind;
    QString m_source;
    QString m_marker;
    QString m_closingMarker;
    qsizetype m_minimumBody = 0;
    bool m_dotAll = false;
};
