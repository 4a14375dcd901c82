#include "markup/segmented_display_runs.h"

#include "markup/display_runs.h"

#include <algorithm>

namespace {

// A line that begins with neither blank, list marker nor formula: no list
// marker, emphasis or reference runs across the line break before it.
bool startsPlainLine(const QString &content, qsizetype at)
{
    const QChar first = content.at(at);
    return content.at(at - 1) == u'\n' && !first.isSpace() && first != u'*' && first != u'$';
}

// The end of the reference that begins at the offset, or the offset itself.
qsizetype referenceEnd(const QString &content, qsizetype at)
{
    if (!QStringView(content).sliced(at).startsWith(u"[[")) {
        return at;
    }
    qsizetype lineEnd = content.indexOf(u'\n', at + 2);
    lineEnd = lineEnd < 0 ? content.size() : lineEnd;
    const qsizetype close =
        QStringView(content).first(lineEnd).indexOf(QStringLiteral("]]"), at + 2);
    return close >= 0 ? close + 2 : at;
}

void shiftRun(DisplayRun &run, qsizetype offset)
{
    run.rawStart += offset;
    run.rawEnd += offset;
    if (run.kind == DisplayRun::Kind::Formula) {
        run.fallbackRawStart += offset;
    }
}

void appendShifted(QList<DisplayRun> &runs, const QList<DisplayRun> &segmentRuns, qsizetype offset)
{
    for (DisplayRun run : segmentRuns) {
        shiftRun(run, offset);
        runs.append(std::move(run));
    }
}

} // namespace

SegmentedDisplayRuns::SegmentedDisplayRuns(int linesPerSegment) : m_linesPerSegment(linesPerSegment)
{
}

// Formulas may span lines: "$$" pairs are followed as the parser pairs them,
// from the left, skipping references (whose brackets hold any text up to the
// line's end), and no cut falls inside one. A single "$" left over makes the
// pairing uncertain, so no cut falls after it either until another one.
// (Dollar pairs inside an emphasis are paired here as if outside; content
// where that differs from the parser may show a formula as its source.)
QList<qsizetype> SegmentedDisplayRuns::segmentStarts(const QString &content, int linesPerSegment)
{
    QList<qsizetype> starts{0};
    bool insideFormula = false;
    bool oddDollars = false;
    int plainLines = 0;
    for (qsizetype at = 0; at < content.size(); ++at) {
        if (!insideFormula && content.at(at) == u'[') {
            at = std::max(at, referenceEnd(content, at) - 1);
        } else if (content.at(at) == u'$') {
            if (at + 1 < content.size() && content.at(at + 1) == u'$') {
                insideFormula = !insideFormula;
                ++at;
            } else {
                oddDollars = !oddDollars;
            }
        } else if (!insideFormula && !oddDollars && at > 0 && startsPlainLine(content, at) &&
                   ++plainLines % linesPerSegment == 0) {
            starts.append(at);
        }
    }
    return starts;
}

QList<SegmentedDisplayRuns::Segment> SegmentedDisplayRuns::segmentsOf(const QString &content,
                                                                      qsizetype selectionStart,
                                                                      qsizetype selectionEnd) const
{
    const QList<qsizetype> starts = segmentStarts(content, m_linesPerSegment);
    QList<Segment> segments;
    segments.reserve(starts.size());
    for (qsizetype i = 0; i < starts.size(); ++i) {
        Segment segment;
        segment.start = starts[i];
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : content.size();
        segment.length = end - segment.start;
        segment.touched =
            selectionStart >= 0 && selectionEnd >= segment.start && selectionStart <= end;
        segments.append(segment);
    }
    return segments;
}

bool SegmentedDisplayRuns::sameText(const Segment &old, const QString &content,
                                    const Segment &now) const
{
    return old.length == now.length && QStringView(m_content).sliced(old.start, old.length) ==
                                           QStringView(content).sliced(now.start, now.length);
}

QList<DisplayRun> SegmentedDisplayRuns::build(const QString &content, Segment &segment,
                                              qsizetype selectionStart,
                                              qsizetype selectionEnd) const
{
    const QString text = content.sliced(segment.start, segment.length);
    QList<DisplayRun> runs;
    if (segment.touched) {
        appendShifted(
            runs,
            DisplayRuns::forEditing(text, std::max<qsizetype>(selectionStart - segment.start, 0),
                                    std::min(selectionEnd - segment.start, segment.length)),
            segment.start);
    } else {
        appendShifted(runs, DisplayRuns::forEditing(text), segment.start);
    }
    segment.runCount = runs.size();
    return runs;
}

// The segments of the same text at the start and at the end keep their runs,
// those after the change moved by its length, unless the selection touches
// them now or touched them before; the rest is built anew. Splices go from
// the end to the start, so each leaves the runs before it where they are.
SegmentedDisplayRuns::Update SegmentedDisplayRuns::update(const QString &content,
                                                          qsizetype selectionStart,
                                                          qsizetype selectionEnd)
{
    Change change{content,
                  segmentsOf(content, selectionStart, selectionEnd),
                  {},
                  selectionStart,
                  selectionEnd};
    QList<Segment> &segments = change.segments;
    const qsizetype oldSize = m_segments.size();
    const qsizetype newSize = segments.size();
    const qsizetype common = std::min(oldSize, newSize);
    qsizetype head = 0;
    while (head < common && sameText(m_segments[head], content, segments[head])) {
        ++head;
    }
    qsizetype tail = 0;
    while (tail < common - head &&
           sameText(m_segments[oldSize - 1 - tail], content, segments[newSize - 1 - tail])) {
        ++tail;
    }
    change.oldRunStarts.append(0);
    for (const Segment &segment : std::as_const(m_segments)) {
        change.oldRunStarts.append(change.oldRunStarts.last() + segment.runCount);
    }
    const qsizetype shift = content.size() - m_content.size();
    for (auto run = m_runs.begin() + change.oldRunStarts[oldSize - tail]; run != m_runs.end();
         ++run) {
        shiftRun(*run, shift);
    }
    Update update;
    const auto replaceTouched = [&](qsizetype old, qsizetype now) {
        segments[now].runCount = m_segments[old].runCount;
        if (m_segments[old].touched || segments[now].touched) {
            update.append(replace(change, old, old + 1, now, now + 1));
        }
    };
    for (qsizetype k = 0; k < tail; ++k) {
        replaceTouched(oldSize - 1 - k, newSize - 1 - k);
    }
    if (head < oldSize - tail || head < newSize - tail) {
        update.append(replace(change, head, oldSize - tail, head, newSize - tail));
        update.last().edited = true;
    }
    for (qsizetype k = head - 1; k >= 0; --k) {
        replaceTouched(k, k);
    }
    m_segments = std::move(segments);
    m_content = content;
    return update;
}

// The runs of the old segments [oldFirst, oldEnd) replaced, in the list moved
// once, by those of the new segments [newFirst, newEnd).
SegmentedDisplayRuns::Piece SegmentedDisplayRuns::replace(Change &change, qsizetype oldFirst,
                                                          qsizetype oldEnd, qsizetype newFirst,
                                                          qsizetype newEnd)
{
    const qsizetype firstRun = change.oldRunStarts[oldFirst];
    const qsizetype oldCount = change.oldRunStarts[oldEnd] - firstRun;
    Piece piece;
    piece.before = m_runs.mid(firstRun, oldCount);
    for (qsizetype i = newFirst; i < newEnd; ++i) {
        piece.after.append(
            build(change.content, change.segments[i], change.selectionStart, change.selectionEnd));
    }
    const qsizetype newCount = piece.after.size();
    if (newCount > oldCount) {
        m_runs.insert(firstRun + oldCount, newCount - oldCount, DisplayRun());
    } else {
        m_runs.remove(firstRun + newCount, oldCount - newCount);
    }
    std::copy(piece.after.cbegin(), piece.after.cend(), m_runs.begin() + firstRun);
    return piece;
}

void SegmentedDisplayRuns::clear()
{
    m_content.clear();
    m_segments.clear();
    m_runs.clear();
}
