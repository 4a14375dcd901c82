#pragma once

#include <QStringView>
#include <array>

// Answers the forward searches the markup patterns need ("where does the next
// closing marker stand", "where does this line end", "where does this white
// space end") over one content, remembering each answer. A parse asks from
// ever later offsets, so each search walks every character at most once:
// parsing stays linear even for contents such as thousands of unclosed "[[" on
// one line or of blank lines, where fresh searches would take quadratic time.
class MarkupScanner {
public:
    explicit MarkupScanner(QStringView content);

    QStringView content() const { return m_content; }

    // The first offset at or after `from` where `needle` (one of a few
    // markers) stands, or -1.
    qsizetype indexOf(QStringView needle, qsizetype from);
    // The first line terminator (line feed, carriage return, U+2028, U+2029)
    // at or after `from`, or the content's size.
    qsizetype lineTerminatorFrom(qsizetype from);
    // The end of the run of ECMAScript white space that starts at `from`.
    qsizetype whitespaceEnd(qsizetype from);

private:
    // The answer `found` to "first offset at or after `from` where ...", which
    // is also the answer for every offset from `from` to `found`.
    struct Memo {
        QStringView needle;
        qsizetype from = -1;
        qsizetype found = -1;
    };

    template<typename Search> qsizetype remembered(Memo &memo, qsizetype from, Search search);

    QStringView m_content;
    std::array<Memo, 6> m_needles;
    Memo m_lineTerminator;
    Memo m_whitespaceEnd;
};
