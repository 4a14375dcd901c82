#pragma once

#include "editing_formulas.h"
#include "editing_style.h"
#include "markup/display_run.h"
#include "markup/segmented_display_runs.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTextLayout>
#include <functional>
#include <utility>

class FormulaLookup;
struct EditingFormula;

// Shows the raw markup of a plain-text document styled, without changing a
// character of it: bold and italic text in their styles; the markers of
// spans away from the selection hidden and taking no room; "* " as a bold
// bullet and space (the "*" stays, transparent and as wide as the bullet,
// which an overlay draws); references in the accent colour; formulas away
// from the selection typeset (their source takes no room but for its first
// "$", which makes room for an overlaid image). A formula that is still being
// typeset or cannot be, and every formula the selection lies in, shows its
// source.
//
// Keeps the display runs of the whole content. After a change of the text it
// restyles, besides the blocks the change touched, the blocks whose display
// changed with it (a "$$" typed can turn lines below or above into a
// formula); after a change of the selection, only the blocks whose display
// changed. Restyling outside a change of the text sets the blocks' formats
// and lays them out at once (QSyntaxHighlighter would lay out each block on
// its own), then announces them as changed contents without contentsChanged,
// so that a text item redraws them without reporting a change of its text.
class CardEditHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit CardEditHighlighter(QObject *parent = nullptr);
    ~CardEditHighlighter() override;

    // Styles `document` from now on, the text already in it at once. Set the
    // style, the formula look-up and the selection first.
    void styleDocument(QTextDocument *document);

    void setStyle(const EditingStyle &style);
    // Null: formulas show their source.
    void setFormulaLookup(FormulaLookup *lookup);
    // Off, the text shows plain; so does text whose first strong direction is
    // right to left, whatever this says.
    void setStyled(bool styled);
    bool showsStyles() const { return m_showsStyles; }
    // start <= end; -1, -1: no selection.
    void setSelection(qsizetype start, qsizetype end);
    qsizetype selectionStart() const { return m_selectionStart; }
    qsizetype selectionEnd() const { return m_selectionEnd; }

    // A formula the renderer finished typesetting: the lines showing its
    // source show it typeset.
    void formulaFinished(const QString &id);
    // The document was laid out in a new width: block formulas are centred in
    // it, wider ones shown smaller.
    void updateTextWidth();
    // Has [from, to) drawn again, outside a change of the text: its blocks
    // were laid out anew (their formats changed, say).
    void redraw(qsizetype from, qsizetype to);

    // The display runs of the content while it shows styled.
    const QList<DisplayRun> &runs() const { return m_segmentedRuns.runs(); }
    EditingFormulas &formulas() { return m_formulas; }

signals:
    // The text changed: `added` characters replaced `removed` ones at `from`.
    // Emitted before the document lays the change out.
    void textEdited(int from, int removed, int added);
    // Blocks were restyled outside a change of the text, and laid out again.
    void restyled();

protected:
    void highlightBlock(const QString &text) override;

private:
    using Range = std::pair<qsizetype, qsizetype>;

    void highlightPlanned(QTextDocument *document);
    void onContentsChange(int from, int removed, int added);
    void restyleAfterEdit(const SegmentedDisplayRuns::Piece &piece, int from, int removed,
                          int added);
    SegmentedDisplayRuns::Update rebuildRuns();
    bool updateShowsStyles();
    void restyle(qsizetype from, qsizetype to);
    bool restyleBlock(const QTextBlock &block);
    void announce(qsizetype from, qsizetype to);
    void restyleAll();
    void restyleRanges(const QList<Range> &ranges);
    void restyleFormulas(const std::function<bool(const DisplayRun &)> &which);
    void buildFormats();

    void styleBlock(const QTextBlock &block);
    QList<QTextLayout::FormatRange> formatRanges(int preeditPosition, int preeditLength) const;
    void styleRun(const DisplayRun &run, qsizetype from, qsizetype to);
    void styleListMarker(const DisplayRun &run, qsizetype from, qsizetype to);
    void styleFormula(const DisplayRun &run, qsizetype from, qsizetype to);
    void format(qsizetype from, qsizetype to, const QTextCharFormat &format);
    void hide(qsizetype from, qsizetype to);
    const QTextCharFormat &hiddenFormat(const QString &character);
    QTextCharFormat emphasisFormat(const DisplayRun &run) const;
    QTextCharFormat formulaFormat(const EditingFormula &formula);
    int roomPixelSize(const EditingFormula &formula);

    struct Metrics {
        qreal ascent = 0;
        qreal descent = 0;
        qreal dollarAdvance = 0;
    };
    const Metrics &metrics(int pixelSize);

    EditingStyle m_style;
    EditingFormulas m_formulas;
    bool m_styled = true;
    bool m_showsStyles = true;
    QString m_content;
    // The display runs; only the pieces of a long text an edit or the caret
    // touched are parsed again.
    SegmentedDisplayRuns m_segmentedRuns;
    qsizetype m_selectionStart = -1;
    qsizetype m_selectionEnd = -1;
    bool m_editing = false;    // inside the document's announcement of a change
    bool m_announcing = false; // of a restyle, made here
    QMetaObject::Connection m_contentsConnection;

    // The block being styled: where it starts and its characters' formats.
    qsizetype m_blockStart = 0;
    QList<QTextCharFormat> m_charFormats;
    QTextCharFormat m_listFormat;
    QTextCharFormat m_bulletFormat;
    QHash<QString, QTextCharFormat> m_hiddenFormats; // by character
    QHash<int, Metrics> m_metrics;                   // by pixel size
};
