#include "card_edit_highlighter.h"

#include "display_run_changes.h"
#include "markup/display_runs.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QString bullet = QStringLiteral("\u2022");

// The font of the text at a pixel size, without letter spacing: what the
// advances that formats cancel or stretch are measured with.
QFont measuredFont(QFont font, int pixelSize, bool bold = false)
{
    font.setPixelSize(pixelSize);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    if (bold) {
        font.setWeight(QFont::Bold);
    }
    return font;
}

// Letter spacing in pixels, in place of the font's own.
void setSpacing(QTextCharFormat &format, qreal spacing)
{
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(spacing);
}

// A caret or selection end once `added` characters replaced `removed` ones at
// `from`, as the editing cursor moves: after the new text when it stood in
// the old one or at its start.
qsizetype shifted(qsizetype position, qsizetype from, qsizetype removed, qsizetype added)
{
    if (position < from) {
        return position;
    }
    if (position == from || position < from + removed) {
        return from + added;
    }
    return position + added - removed;
}

// A formula's room is searched up to this multiple of the text's size.
constexpr int largestRoom = 64;

} // namespace

CardEditHighlighter::CardEditHighlighter(QObject *parent) : QSyntaxHighlighter(parent)
{
    m_formulas.setStyle(m_style);
    buildFormats();
}

// The base class's destructor clears the formats in an edit block, which
// announces a change that this part, gone by then, must not hear.
CardEditHighlighter::~CardEditHighlighter()
{
    disconnect(m_contentsConnection);
}

void CardEditHighlighter::styleDocument(QTextDocument *document)
{
    // Connected before the base class connects itself, so that the runs are
    // current when it highlights the changed blocks; after the layout is made,
    // which announces the whole text as changed.
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &CardEditHighlighter::updateTextWidth, Qt::QueuedConnection);
    m_contentsConnection = connect(document, &QTextDocument::contentsChange, this,
                                   &CardEditHighlighter::onContentsChange);
    m_content = document->toPlainText();
    m_formulas.setTextWidth(document->textWidth());
    updateShowsStyles();
    rebuildRuns();
    setDocument(document);
    if (!m_content.isEmpty()) {
        highlightPlanned(document);
    }
}

// For a text already there the base class plans a highlight of all of it, to
// come later and ignoring changes until then; inside an edit block, which a
// text item reports as a change of its text, and laying out each block on
// its own. The plan is carried out now, the document silent and its layout
// suspended; then it is laid out once and the text item told.
void CardEditHighlighter::highlightPlanned(QTextDocument *document)
{
    const QSizeF pageSize = document->pageSize();
    {
        const QSignalBlocker blocker(document);
        document->setPageSize(QSizeF(0, 0)); // no layout
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        document->setPageSize(pageSize);
    }
    announce(0, m_content.size());
}

void CardEditHighlighter::setStyle(const EditingStyle &style)
{
    if (style == m_style) {
        return;
    }
    m_style = style;
    m_formulas.setStyle(style);
    buildFormats();
    restyleAll();
}

void CardEditHighlighter::setFormulaLookup(FormulaLookup *lookup)
{
    m_formulas.setLookup(lookup);
    restyleFormulas([](const DisplayRun &run) { return run.typeset; });
}

void CardEditHighlighter::setStyled(bool styled)
{
    if (m_styled == styled) {
        return;
    }
    m_styled = styled;
    if (updateShowsStyles()) {
        rebuildRuns();
        restyleAll();
    }
}

void CardEditHighlighter::setSelection(qsizetype start, qsizetype end)
{
    if (start == m_selectionStart && end == m_selectionEnd) {
        return;
    }
    m_selectionStart = start;
    m_selectionEnd = end;
    if (!m_showsStyles) {
        return;
    }
    for (const SegmentedDisplayRuns::Piece &piece : rebuildRuns()) {
        restyleRanges(DisplayRunChanges::forSelection(piece.before, piece.after));
    }
}

void CardEditHighlighter::formulaFinished(const QString &id)
{
    restyleFormulas(
        [this, &id](const DisplayRun &run) { return run.typeset && m_formulas.id(run) == id; });
}

void CardEditHighlighter::updateTextWidth()
{
    const qreal width = document() ? document()->textWidth() : 0;
    if (width == m_formulas.textWidth()) {
        return;
    }
    m_formulas.setTextWidth(width);
    restyleFormulas([](const DisplayRun &run) { return run.typeset; });
}

void CardEditHighlighter::highlightBlock(const QString &)
{
    styleBlock(currentBlock());
    for (const QTextLayout::FormatRange &range : formatRanges(0, 0)) {
        setFormat(range.start, range.length, range.format);
    }
}

// Restyles (formats are still those of the old text at the edited place),
// before the base class highlights the blocks of the change.
void CardEditHighlighter::onContentsChange(int from, int removed, int added)
{
    if (m_announcing || !document()) {
        return; // announced here, or not styled yet
    }
    const QScopedValueRollback editing(m_editing, true);
    QString content = document()->toPlainText();
    if (content == m_content) {
        return; // formats only
    }
    m_content = std::move(content);
    // The text item reports the caret after the change; it moves the way the
    // editing cursor did, so the display built now is the one it will ask for.
    m_selectionStart = shifted(m_selectionStart, from, removed, added);
    m_selectionEnd = shifted(m_selectionEnd, from, removed, added);
    if (updateShowsStyles()) {
        rebuildRuns();
        restyle(0, m_content.size());
    } else if (m_showsStyles) {
        for (const SegmentedDisplayRuns::Piece &piece : rebuildRuns()) {
            if (piece.edited) {
                restyleAfterEdit(piece, from, removed, added);
            } else {
                restyleRanges(DisplayRunChanges::forSelection(piece.before, piece.after));
            }
        }
    }
    emit textEdited(from, removed, added);
}

// The base class highlights the blocks from the one holding `from` to the one
// holding the end of the new text; this restyles the rest of what changed.
void CardEditHighlighter::restyleAfterEdit(const SegmentedDisplayRuns::Piece &piece, int from,
                                           int removed, int added)
{
    const auto [start, end] =
        DisplayRunChanges::forEdit(piece.before, piece.after, from, removed, added);
    const QTextBlock first = document()->findBlock(from);
    const QTextBlock last = document()->findBlock(from + added);
    const qsizetype ownStart = first.position();
    const qsizetype ownEnd = last.isValid() ? last.position() + last.length() : m_content.size();
    if (start < ownStart) {
        restyle(start, std::min(end, ownStart));
    }
    if (end > ownEnd) {
        restyle(std::max(start, ownEnd), end);
    }
}

SegmentedDisplayRuns::Update CardEditHighlighter::rebuildRuns()
{
    if (!m_showsStyles) {
        m_segmentedRuns.clear();
        return {};
    }
    return m_segmentedRuns.update(m_content, m_selectionStart, m_selectionEnd);
}

// Whether the text shows styled changed.
bool CardEditHighlighter::updateShowsStyles()
{
    const bool shows = m_styled && !m_content.isRightToLeft();
    return std::exchange(m_showsStyles, shows) != shows;
}

// Within a change of the text the base class restyles the blocks, laid out
// with the change. Otherwise they are styled here and laid out at once.
void CardEditHighlighter::restyle(qsizetype from, qsizetype to)
{
    QTextDocument *document = this->document();
    if (!document || from >= to) {
        return;
    }
    if (m_editing) {
        const QScopedValueRollback guard(m_announcing, true);
        emit document->contentsChange(int(from), int(to - from), int(to - from));
        return;
    }
    qsizetype changedFrom = -1;
    qsizetype changedTo = -1;
    for (QTextBlock block = document->findBlock(int(from));
         block.isValid() && block.position() < to; block = block.next()) {
        if (restyleBlock(block)) {
            changedFrom = changedFrom < 0 ? block.position() : changedFrom;
            changedTo = block.position() + block.length() - 1;
        }
    }
    if (changedFrom >= 0) {
        document->markContentsDirty(int(changedFrom), int(changedTo - changedFrom));
        announce(changedFrom, changedTo);
    }
}

// Whether the block's formats changed.
bool CardEditHighlighter::restyleBlock(const QTextBlock &block)
{
    styleBlock(block);
    QTextLayout *layout = block.layout();
    const QList<QTextLayout::FormatRange> formats =
        formatRanges(layout->preeditAreaPosition(), int(layout->preeditAreaText().size()));
    if (formats == layout->formats()) {
        return false;
    }
    layout->setFormats(formats);
    return true;
}

// Tells a text item to redraw [from, to): a change of contents without
// contentsChanged. The base class, which would highlight and lay out those
// blocks once more, one by one, does not listen meanwhile.
void CardEditHighlighter::announce(qsizetype from, qsizetype to)
{
    QTextDocument *document = this->document();
    const QScopedValueRollback guard(m_announcing, true);
    const char *signal = SIGNAL(contentsChange(int, int, int));
    const char *baseSlot = SLOT(_q_reformatBlocks(int, int, int));
    const bool detached = disconnect(document, signal, this, baseSlot);
    emit document->contentsChange(int(from), int(to - from), int(to - from));
    if (detached) {
        connect(document, signal, this, baseSlot);
    }
}

void CardEditHighlighter::redraw(qsizetype from, qsizetype to)
{
    if (document() && from < to) {
        announce(from, to);
        emit restyled();
    }
}

// Outside a change of the text.
void CardEditHighlighter::restyleAll()
{
    restyleRanges({{0, m_content.size()}});
}

// Outside a change of the text.
void CardEditHighlighter::restyleRanges(const QList<Range> &ranges)
{
    if (!document() || ranges.isEmpty()) {
        return;
    }
    for (const auto &[from, to] : ranges) {
        restyle(from, to);
    }
    emit restyled();
}

// Restyles the formulas a predicate picks, neighbours together.
void CardEditHighlighter::restyleFormulas(const std::function<bool(const DisplayRun &)> &which)
{
    QList<Range> ranges;
    for (const DisplayRun &run : runs()) {
        if (run.kind != DisplayRun::Kind::Formula || !which(run)) {
            continue;
        }
        if (!ranges.isEmpty() && ranges.constLast().second == run.rawStart) {
            ranges.last().second = run.rawEnd;
        } else {
            ranges.append({run.rawStart, run.rawEnd});
        }
    }
    restyleRanges(ranges);
}

void CardEditHighlighter::buildFormats()
{
    m_hiddenFormats.clear();
    m_metrics.clear();
    m_listFormat = QTextCharFormat();
    m_listFormat.setFontWeight(QFont::Bold);
    setSpacing(m_listFormat, 0);
    // The "*" of a list marker keeps its place, as wide as the bullet drawn
    // over it.
    const QFontMetricsF bold(measuredFont(m_style.font, QFontInfo(m_style.font).pixelSize(), true));
    m_bulletFormat = m_listFormat;
    m_bulletFormat.setForeground(Qt::transparent);
    setSpacing(m_bulletFormat, bold.horizontalAdvance(bullet) - bold.horizontalAdvance(u'*'));
}

// The formats of the block's characters, by the display runs over it.
void CardEditHighlighter::styleBlock(const QTextBlock &block)
{
    m_blockStart = block.position();
    const qsizetype blockEnd = m_blockStart + block.length() - 1;
    m_charFormats.fill(QTextCharFormat(), blockEnd - m_blockStart);
    auto run = std::upper_bound(
        runs().cbegin(), runs().cend(), m_blockStart,
        [](qsizetype offset, const DisplayRun &run) { return offset < run.rawEnd; });
    for (; run != runs().cend() && run->rawStart < blockEnd; ++run) {
        styleRun(*run, std::max(run->rawStart, m_blockStart), std::min(run->rawEnd, blockEnd));
    }
}

// The character formats as the ranges of a layout, equal neighbours joined,
// moved past the text an input method is composing, as QSyntaxHighlighter
// sets them.
QList<QTextLayout::FormatRange> CardEditHighlighter::formatRanges(int preeditPosition,
                                                                  int preeditLength) const
{
    QList<QTextLayout::FormatRange> ranges;
    const QTextCharFormat none;
    int at = 0;
    while (at < m_charFormats.size()) {
        const QTextCharFormat &format = m_charFormats.at(at);
        int end = at + 1;
        while (end < m_charFormats.size() && m_charFormats.at(end) == format) {
            ++end;
        }
        if (format != none) {
            QTextLayout::FormatRange range{at, end - at, format};
            if (preeditLength > 0 && range.start >= preeditPosition) {
                range.start += preeditLength;
            } else if (preeditLength > 0 && range.start + range.length >= preeditPosition) {
                range.length += preeditLength;
            }
            ranges.append(range);
        }
        at = end;
    }
    return ranges;
}

void CardEditHighlighter::styleRun(const DisplayRun &run, qsizetype from, qsizetype to)
{
    switch (run.kind) {
    case DisplayRun::Kind::Text:
        if (run.bold || run.italic) {
            format(from, to, emphasisFormat(run));
        }
        break;
    case DisplayRun::Kind::Marker:
        if (run.hidden) {
            hide(from, to);
        } else {
            format(from, to, emphasisFormat(run));
        }
        break;
    case DisplayRun::Kind::ListMarker:
        styleListMarker(run, from, to);
        break;
    case DisplayRun::Kind::Reference: {
        QTextCharFormat reference = emphasisFormat(run);
        reference.setForeground(m_style.accentColor);
        format(from, to, reference);
        break;
    }
    case DisplayRun::Kind::Formula:
        styleFormula(run, from, to);
        break;
    }
}

// Line breaks, indentation and "* ", all bold; the "*" hides under the bullet.
void CardEditHighlighter::styleListMarker(const DisplayRun &run, qsizetype from, qsizetype to)
{
    format(from, to, m_listFormat);
    const qsizetype star = run.rawEnd - 2;
    if (star >= from && star < to) {
        format(star, star + 1, m_bulletFormat);
    }
}

// A typeset formula: its first "$" makes the room for the image, the rest of
// its source, on whichever lines, takes none.
void CardEditHighlighter::styleFormula(const DisplayRun &run, qsizetype from, qsizetype to)
{
    const std::optional<EditingFormula> formula = m_formulas.find(run);
    if (!formula) {
        return;
    }
    if (run.rawStart >= from) {
        format(run.rawStart, run.rawStart + 1, formulaFormat(*formula));
        from = run.rawStart + 1;
    }
    hide(from, to);
}

void CardEditHighlighter::format(qsizetype from, qsizetype to, const QTextCharFormat &format)
{
    std::fill(m_charFormats.begin() + (from - m_blockStart),
              m_charFormats.begin() + (to - m_blockStart), format);
}

// Each character gets a tiny transparent glyph whose letter spacing takes
// back its advance, so the range is invisible and zero wide.
void CardEditHighlighter::hide(qsizetype from, qsizetype to)
{
    qsizetype at = from;
    while (at < to) {
        const qsizetype length = at + 1 < to && m_content.at(at).isHighSurrogate() ? 2 : 1;
        format(at, at + length, hiddenFormat(m_content.mid(at, length)));
        at += length;
    }
}

const QTextCharFormat &CardEditHighlighter::hiddenFormat(const QString &character)
{
    auto found = m_hiddenFormats.constFind(character);
    if (found == m_hiddenFormats.constEnd()) {
        QTextCharFormat hidden;
        hidden.setForeground(Qt::transparent);
        hidden.setProperty(QTextFormat::FontPixelSize, 1);
        setSpacing(hidden,
                   -QFontMetricsF(measuredFont(m_style.font, 1)).horizontalAdvance(character));
        found = m_hiddenFormats.insert(character, hidden);
    }
    return *found;
}

QTextCharFormat CardEditHighlighter::emphasisFormat(const DisplayRun &run) const
{
    QTextCharFormat emphasis;
    if (run.bold) {
        emphasis.setFontWeight(QFont::Bold);
    }
    if (run.italic) {
        emphasis.setFontItalic(true);
    }
    if (run.bold || run.italic) {
        setSpacing(emphasis, 0);
    }
    return emphasis;
}

// A transparent "$" as wide as the formula's place and with an ascent and
// descent that make its line tall enough for the image.
QTextCharFormat CardEditHighlighter::formulaFormat(const EditingFormula &formula)
{
    const int pixelSize = roomPixelSize(formula);
    QTextCharFormat room;
    room.setForeground(Qt::transparent);
    room.setProperty(QTextFormat::FontPixelSize, pixelSize);
    setSpacing(room, formula.advance - metrics(pixelSize).dollarAdvance);
    return room;
}

// The pixel size, at least the text's, whose ascent and descent hold the
// formula's ink above and below the baseline; for a block formula, alone on
// its line, whose height holds all of it.
int CardEditHighlighter::roomPixelSize(const EditingFormula &formula)
{
    const int textSize = QFontInfo(m_style.font).pixelSize();
    const qreal above = std::max<qreal>(0, formula.baseline - formula.inkTop);
    const qreal below = std::max<qreal>(0, formula.inkBottom - formula.baseline);
    const auto holds = [&](const Metrics &room) {
        return formula.display ? room.ascent + room.descent >= formula.inkHeight()
                               : room.ascent >= above && room.descent >= below;
    };
    const Metrics &text = metrics(textSize);
    const qreal estimate =
        formula.display ? formula.inkHeight() * textSize / (text.ascent + text.descent)
                        : std::max(above * textSize / text.ascent, below * textSize / text.descent);
    int pixelSize = std::clamp(int(std::ceil(estimate)), textSize, textSize * largestRoom);
    while (!holds(metrics(pixelSize)) && pixelSize < textSize * largestRoom) {
        ++pixelSize;
    }
    return pixelSize;
}

const CardEditHighlighter::Metrics &CardEditHighlighter::metrics(int pixelSize)
{
    auto found = m_metrics.constFind(pixelSize);
    if (found == m_metrics.constEnd()) {
        const QFontMetricsF font(measuredFont(m_style.font, pixelSize));
        found = m_metrics.insert(
            pixelSize, Metrics{font.ascent(), font.descent(), font.horizontalAdvance(u'$')});
    }
    return *found;
}
