/*
 * Turns a card's markup into HTML for a text item and works out how much of the laid-out result to
 * show. Most setters go through assign(), which announces the change and calls rebuild(); that
 * replaces the current reading and emits htmlChanged if the HTML differs. When the attached
 * document is laid out, its layout's signals lead to measure(), which updates visibleHeight and
 * truncated. Formulas not yet typeset are remembered by id, and their arrival schedules another
 * rebuild through a timer.
 */
#include "card_text_document.h"

#include "formula_image_provider.h"
#include "formula_renderer.h"
#include "reading_heading.h"
#include "reading_html_builder.h"
#include "visible_lines.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// While formulas are still arriving, the text is rebuilt at most this often.
constexpr int formulaRebuildIntervalMs = 100;

} // namespace

CardTextDocument::CardTextDocument(QObject *parent)
    : QObject(parent), m_devicePixelRatio(qGuiApp ? qGuiApp->devicePixelRatio() : 1.0)
{
    // Single shot, as onFormulaFinished() starts it anew with the delay that suits each case.
    m_rebuildTimer.setSingleShot(true);
    connect(&m_rebuildTimer, &QTimer::timeout, this, &CardTextDocument::rebuild);
}

CardTextDocument::~CardTextDocument() = default;

// Emits before it rebuilds, so handlers of the property's signal still see the old HTML. An equal
// value does not build the text again.
template<typename T, typename Signal>
void CardTextDocument::assign(T &member, const T &value, Signal changed)
{
    if (member == value) {
        return;
    }
    member = value;
    emit(this->*changed)();
    rebuild();
}

void CardTextDocument::setContent(const QString &content)
{
    assign(m_content, content, &CardTextDocument::contentChanged);
}

void CardTextDocument::setHeading(const QString &heading)
{
    assign(m_heading, heading, &CardTextDocument::headingChanged);
}

void CardTextDocument::setFont(const QFont &font)
{
    assign(m_font, font, &CardTextDocument::fontChanged);
}

void CardTextDocument::setTextColor(const QColor &color)
{
    assign(m_textColor, color, &CardTextDocument::textColorChanged);
}

void CardTextDocument::setAccentColor(const QColor &color)
{
    assign(m_accentColor, color, &CardTextDocument::accentColorChanged);
}

void CardTextDocument::setLineHeight(qreal lineHeight)
{
    assign(m_lineHeight, lineHeight, &CardTextDocument::lineHeightChanged);
}

void CardTextDocument::setDevicePixelRatio(qreal ratio)
{
    assign(m_devicePixelRatio, ratio, &CardTextDocument::devicePixelRatioChanged);
}

void CardTextDocument::setMaximumLineCount(int count)
{
    assign(m_maximumLineCount, count, &CardTextDocument::maximumLineCountChanged);
}

// Only a text with a centred formula that fits the old or the new width
// barely or not at all changes.
void CardTextDocument::setAvailableWidth(qreal width)
{
    if (qFuzzyCompare(m_availableWidth, width)) {
        return;
    }
    // A width of 0 or less means no limit, so it counts as infinitely wide in the comparison.
    const auto limit = [](qreal value) { return value > 0 ? value : qInf(); };
    const qreal centringSpaces = 2 * QFontMetricsF(m_font).horizontalAdvance(QChar(QChar::Nbsp));
    // The narrower of the two widths decides. With a widest formula of 290 and spaces of 4 on both
    // sides, 298 is needed: going from 400 to 300 changes nothing, while going from 400 to 280, or
    // back, rebuilds the text.
    const bool affectsFormulas = m_reading.widestFormula() + centringSpaces >
                                 std::min(limit(m_availableWidth), limit(width));
    m_availableWidth = width;
    emit availableWidthChanged();
    if (affectsFormulas) {
        rebuild();
    }
}

void CardTextDocument::setTextDocument(QQuickTextDocument *document)
{
    if (m_textDocument == document) {
        return;
    }
    // Held as connection handles, these can be dropped even if the old document is already gone.
    disconnect(m_layoutSizeConnection);
    disconnect(m_layoutUpdateConnection);
    m_textDocument = document;
    if (document) {
        QAbstractTextDocumentLayout *layout = document->textDocument()->documentLayout();
        m_layoutSizeConnection = connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged,
                                         this, &CardTextDocument::measure);
        // Lines can break differently while the document keeps its size, so the layout's update
        // signal is followed as well.
        m_layoutUpdateConnection =
            connect(layout, &QAbstractTextDocumentLayout::update, this, &CardTextDocument::measure);
    }
    emit textDocumentChanged();
    // A document that is already laid out may have nothing more to signal, so it is measured right
    // away.
    measure();
}

void CardTextDocument::setFormulaRenderer(FormulaRenderer *renderer)
{
    if (m_renderer) {
        disconnect(m_renderer, nullptr, this, nullptr);
    }
    m_renderer = renderer;
    if (renderer) {
        connect(renderer, &FormulaRenderer::formulaFinished, this,
                &CardTextDocument::onFormulaFinished);
    }
    // The formulas in the text come from the renderer, so the text is built again; before
    // componentComplete() this does nothing.
    rebuild();
}

QString CardTextDocument::rawText(int from, int to) const
{
    // Positions refer to the reading last built, not to m_content.
    return m_reading.rawText(from, to);
}

void CardTextDocument::copy(int from, int to) const
{
    const QString text = rawText(from, to);
    if (!text.isEmpty()) {
        QGuiApplication::clipboard()->setText(text);
    }
}

QString CardTextDocument::referenceTitle(const QString &link)
{
    return ReadingHtml::referenceTitle(link);
}

void CardTextDocument::classBegin()
{
    // Holds back rebuild() while QML sets the properties one by one, so the text is built once at
    // the end. Objects made in C++ never get here and rebuild from the start.
    m_complete = false;
}

void CardTextDocument::componentComplete()
{
    // Must come first, as rebuild() returns early without it. Either branch below then rebuilds
    // once, the first through setFormulaRenderer().
    m_complete = true;
    if (!m_renderer) {
        setFormulaRenderer(FormulaImageProvider::rendererOf(qmlEngine(this)));
    } else {
        rebuild();
    }
}

void CardTextDocument::rebuild()
{
    if (!m_complete) {
        return;
    }
    // This build already takes in the formulas finished so far, so a scheduled one would be
    // wasted.
    m_rebuildTimer.stop();
    // Filled by position, and the last three values are all qreal here, so a swapped pair could
    // compile unnoticed.
    const ReadingStyle style{m_font,       m_textColor,      m_accentColor,
                             m_lineHeight, m_availableWidth, m_devicePixelRatio};
    // Cut after a number of lines, only the lines that can show are built,
    // and one more, so that the cut is measured at the top of a line.
    const QString shown =
        m_maximumLineCount > 0 ? VisibleLines::head(m_content, m_maximumLineCount + 1) : m_content;
    ReadingHtml reading = ReadingHtmlBuilder(style, m_renderer.data()).build(shown);
    if (!m_heading.isEmpty()) {
        reading = ReadingHeading::withHeading(m_heading, m_font, reading);
    }
    // Compared before the move overwrites the old reading. The new one is kept even if its HTML is
    // the same, as its raw text or pending formulas may differ.
    const bool changed = reading.html() != m_reading.html();
    m_reading = std::move(reading);
    const QStringList &pending = m_reading.pendingFormulas();
    m_pendingFormulas = QSet<QString>(pending.cbegin(), pending.cend());
    if (changed) {
        emit htmlChanged();
    }
}

// The last pending formula rebuilds the text at once; earlier ones at most
// every formulaRebuildIntervalMs, so a card full of formulas is not laid out
// once per formula.
void CardTextDocument::onFormulaFinished(const QString &id)
{
    // Ids this text does not wait for, and repeated ones, are ignored; the renderer can serve
    // other texts too.
    if (!m_pendingFormulas.remove(id)) {
        return;
    }
    if (m_pendingFormulas.isEmpty()) {
        // Restarts a running timer, which cuts its wait short. Even with no delay the rebuild runs
        // from the event loop, not inside the renderer's signal.
        m_rebuildTimer.start(0);
    } else if (!m_rebuildTimer.isActive()) {
        // A running timer is left alone, or a steady stream of formulas would keep putting the
        // rebuild off. With others pending, formulas finished at 0, 40 and 80 ms share the rebuild
        // at 100 ms.
        m_rebuildTimer.start(formulaRebuildIntervalMs);
    }
}

// Cut after a number of lines, the text shows down to the top of the first
// line that does not fit, so the line spacing below the last line shown stays.
void CardTextDocument::measure()
{
    const QTextDocument *document = m_textDocument ? m_textDocument->textDocument() : nullptr;
    qreal height = 0;
    bool truncated = false;
    if (document) {
        height = document->documentLayout()->documentSize().height();
        // Counts laid-out lines across all blocks. With a limit of 3 and two blocks of 2 lines,
        // the count reaches 3 at the second line of the second block, whose top becomes the
        // height. A text of exactly 3 lines never gets there and is not truncated.
        int lines = 0;
        for (QTextBlock block = document->begin(); block.isValid() && !truncated;
             block = block.next()) {
            const QTextLayout *layout = block.layout();
            for (int i = 0; i < layout->lineCount() && !truncated; ++i, ++lines) {
                if (m_maximumLineCount > 0 && lines == m_maximumLineCount) {
                    // A line's y is relative to its block's layout, so the layout's own position
                    // is added.
                    height = layout->position().y() + layout->lineAt(i).y();
                    truncated = true;
                }
            }
        }
    }
    // Both values are stored before the one signal they share, and repeated layout updates without
    // a change stay silent.
    if (!qFuzzyCompare(height, m_visibleHeight) || truncated != m_truncated) {
        m_visibleHeight = height;
        m_truncated = truncated;
        emit visibleHeightChanged();
    }
}
