#pragma once

#include "markup/display_run.h"

#include <QList>
#include <QString>

// The editing display runs of a content, kept up to date segment by segment so
// that a long card is not parsed whole on every keystroke and caret move. The
// content is cut into segments at the start of every linesPerSegment-th plain
// line outside any formula (where no span of the markup can cross), so typing
// within a line keeps every cut. An update parses again only the segments
// whose text changed and those the selection touches, now or before, and
// splices their runs into the list in place. What the runs show equals
// DisplayRuns::forEditing of the whole content; only a text run may be split
// where a segment ends.
class SegmentedDisplayRuns {
public:
    static constexpr int defaultLinesPerSegment = 50;

    // Runs an update replaced, and those it put in their place; `edited`
    // for the piece where the text changed.
    struct Piece {
        QList<DisplayRun> before;
        QList<DisplayRun> after;
        bool edited = false;
    };
    using Update = QList<Piece>;

    explicit SegmentedDisplayRuns(int linesPerSegment = defaultLinesPerSegment);

    Update update(const QString &content, qsizetype selectionStart = -1,
                  qsizetype selectionEnd = -1);
    void clear();
    const QList<DisplayRun> &runs() const { return m_runs; }

    // Where segments begin: 0 and each later cut.
    static QList<qsizetype> segmentStarts(const QString &content, int linesPerSegment);

private:
    struct Segment {
        qsizetype start = 0;
        qsizetype length = 0;
        qsizetype runCount = 0;
        bool touched = false; // built with the selection
    };

    // What one update works with.
    struct Change {
        const QString &content;
        QList<Segment> segments;
        QList<qsizetype> oldRunStarts; // of each old segment, and the end
        qsizetype selectionStart;
        qsizetype selectionEnd;
    };

    QList<Segment> segmentsOf(const QString &content, qsizetype selectionStart,
                              qsizetype selectionEnd) const;
    bool sameText(const Segment &old, const QString &content, const Segment &now) const;
    QList<DisplayRun> build(const QString &content, Segment &segment, qsizetype selectionStart,
                            qsizetype selectionEnd) const;
    Piece replace(Change &change, qsizetype oldFirst, qsizetype oldEnd, qsizetype newFirst,
                  qsizetype newEnd);

    int m_linesPerSegment;
    QString m_content;
    QList<Segment> m_segments;
    QList<DisplayRun> m_runs;
};
