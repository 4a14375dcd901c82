/*
 * Keeps a highlighter attached to a text item's document and feeds it the style, the selection and
 * the formula lookup. Setters store a value, announce it and then pass it on; attach() builds a
 * fresh highlighter when the document changes or QML has finished the object. An edit arrives in
 * two steps: the highlighter's textEdited widens a pending range, then the document's
 * contentsChanged spaces those lines and refreshes the overlays. A change of display alone comes
 * back through restyled instead.
 */
#include "card_editing_document.h"

#include "card_edit_highlighter.h"
#include "editing_overlay_layout.h"
#include "formula_image_provider.h"
#include "formula_renderer.h"
#include "line_spacing.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalBlocker>
#include <QTextDocument>
#include <climits>

CardEditingDocument::CardEditingDocument(QObject *parent) : QObject(parent)
{
    m_style.devicePixelRatio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

// Without the highlighter's parting edit block, which a text item would
// report as a change of its text.
CardEditingDocument::~CardEditingDocument()
{
    // The highlighter has to go here, while the blocker lives: left to the destruction of the
    // members, it would go after the signals are unblocked. A null object is fine for the blocker.
    const QSignalBlocker blocker(m_highlighter ? m_highlighter->document() : nullptr);
    m_highlighter.reset();
}

// Stores the value before it emits, so a handler that reads the property sees the new one. The
// result tells the setter whether follow-up work is needed; an equal value causes neither signal
// nor work.
template<typename T, typename Signal>
bool CardEditingDocument::assign(T &member, const T &value, Signal changed)
{
    if (member == value) {
        return false;
    }
    member = value;
    emit(this->*changed)();
    return true;
}

void CardEditingDocument::setTextDocument(QQuickTextDocument *document)
{
    if (assign(m_textDocument, QPointer(document), &CardEditingDocument::textDocumentChanged)) {
        attach();
    }
}

// The ends are put in order before select() sees them: with 3 to 7 selected, a start of 9 gives 7
// to 9.
void CardEditingDocument::setSelectionStart(int start)
{
    select(std::min(start, m_selectionEnd), std::max(start, m_selectionEnd));
}

void CardEditingDocument::setSelectionEnd(int end)
{
    select(std::min(m_selectionStart, end), std::max(m_selectionStart, end));
}

void CardEditingDocument::select(int start, int end)
{
    if (start == m_selectionStart && end == m_selectionEnd) {
        return;
    }
    m_selectionStart = start;
    m_selectionEnd = end;
    emit selectionChanged();
    if (m_highlighter) {
        m_highlighter->setSelection(start, end);
    }
}

void CardEditingDocument::setFont(const QFont &font)
{
    if (assign(m_style.font, font, &CardEditingDocument::fontChanged)) {
        applyStyle();
        // The line distance is derived from the font too, so restyling alone would leave the old
        // spacing; INT_MAX stands for the end of the text.
        spaceLines(0, INT_MAX);
    }
}

void CardEditingDocument::setTextColor(const QColor &color)
{
    if (assign(m_style.textColor, color, &CardEditingDocument::textColorChanged)) {
        applyStyle();
    }
}

void CardEditingDocument::setAccentColor(const QColor &color)
{
    if (assign(m_style.accentColor, color, &CardEditingDocument::accentColorChanged)) {
        applyStyle();
    }
}

void CardEditingDocument::setLineHeight(qreal lineHeight)
{
    if (assign(m_lineHeight, lineHeight, &CardEditingDocument::lineHeightChanged)) {
        spaceLines(0, INT_MAX);
    }
}

void CardEditingDocument::setDevicePixelRatio(qreal ratio)
{
    if (assign(m_style.devicePixelRatio, ratio, &CardEditingDocument::devicePixelRatioChanged)) {
        applyStyle();
    }
}

void CardEditingDocument::setViewportTop(qreal top)
{
    if (assign(m_viewportTop, top, &CardEditingDocument::viewportTopChanged)) {
        refreshOverlays();
    }
}

void CardEditingDocument::setViewportHeight(qreal height)
{
    if (assign(m_viewportHeight, height, &CardEditingDocument::viewportHeightChanged)) {
        refreshOverlays();
    }
}

void CardEditingDocument::setStyled(bool styled)
{
    if (assign(m_styled, styled, &CardEditingDocument::styledChanged) && m_highlighter) {
        m_highlighter->setStyled(styled);
    }
}

void CardEditingDocument::setUndoable(bool undoable)
{
    if (assign(m_undoable, undoable, &CardEditingDocument::undoableChanged)) {
        applyUndoable();
    }
}

bool CardEditingDocument::showsStyles() const
{
    return m_highlighter ? m_highlighter->showsStyles() : m_styled;
}

void CardEditingDocument::setFormulaRenderer(FormulaRenderer *renderer)
{
    // Without this, formulas finished by the previous renderer would still reach the highlighter.
    if (m_renderer) {
        disconnect(m_renderer, nullptr, this, nullptr);
    }
    m_renderer = renderer;
    if (renderer) {
        connect(renderer, &FormulaRenderer::formulaFinished, this, [this](const QString &id) {
            if (m_highlighter) {
                m_highlighter->formulaFinished(id);
            }
        });
    }
    if (m_highlighter) {
        m_highlighter->setFormulaLookup(renderer);
    }
}

void CardEditingDocument::classBegin()
{
    // m_complete starts out true, so an object made in C++ attaches at once. Under QML, attach()
    // stops short until componentComplete(), and no highlighter is built from half-set properties.
    m_complete = false;
}

void CardEditingDocument::componentComplete()
{
    m_complete = true;
    // Done before attach(), which hands m_renderer to the new highlighter. A renderer that is
    // already set is kept.
    if (!m_renderer) {
        setFormulaRenderer(FormulaImageProvider::rendererOf(qmlEngine(this)));
    }
    attach();
}

// A new highlighter for the current document, set up before it styles.
void CardEditingDocument::attach()
{
    QTextDocument *document = m_textDocument ? m_textDocument->textDocument() : nullptr;
    // Read before the reset below, as only the old highlighter knows which document it styled.
    QTextDocument *styled = m_highlighter ? m_highlighter->document() : nullptr;
    {
        // The scope ends before contentsChange is emitted by hand, which a live blocker would
        // swallow.
        const QSignalBlocker blocker(styled);
        m_highlighter.reset();
    }
    disconnect(m_contentsConnection);
    if (styled && styled != document) {
        const int length = styled->characterCount();
        // Equal removed and added counts announce the whole text as replaced at the same length,
        // so that it is drawn again without the old styles.
        emit styled->contentsChange(0, length, length); // shown plain again
    }
    // The text item is taken to be the parent of its QQuickTextDocument; with another kind of
    // parent this is null and measureTextItem() does nothing.
    m_textItem = m_textDocument ? qobject_cast<QQuickItem *>(m_textDocument->parent()) : nullptr;
    applyUndoable();
    if (!document || !m_complete) {
        // No highlighter exists at this point, so this empties the overlay list.
        refreshOverlays();
        return;
    }
    m_highlighter = std::make_unique<CardEditHighlighter>();
    m_highlighter->setStyle(m_style);
    m_highlighter->setStyled(m_styled);
    m_highlighter->setFormulaLookup(m_renderer);
    m_highlighter->setSelection(m_selectionStart, m_selectionEnd);
    connect(m_highlighter.get(), &CardEditHighlighter::textEdited, this,
            &CardEditingDocument::onTextEdited);
    connect(m_highlighter.get(), &CardEditHighlighter::restyled, this,
            &CardEditingDocument::onRestyled);
    m_highlighter->styleDocument(document);
    // Connected after the first styling, so that a contentsChanged caused by it does not run
    // onContentsChanged(); the onRestyled() call below brings the overlays up to date.
    m_contentsConnection = connect(document, &QTextDocument::contentsChanged, this,
                                   &CardEditingDocument::onContentsChanged);
    spaceLines(0, INT_MAX);
    onRestyled();
}

void CardEditingDocument::applyStyle()
{
    if (m_highlighter) {
        m_highlighter->setStyle(m_style);
    }
}

// Remembers where the text changed; its lines are spaced once it is laid out.
void CardEditingDocument::onTextEdited(int from, int removed, int added)
{
    // Merges edits into one range in the coordinates of the current text; -1 means none is
    // pending.
    if (m_editedFrom < 0) {
        m_editedFrom = from;
        m_editedTo = from + added;
        return;
    }
    // An edit before the pending end moves that end, but never to before the end of the added
    // text. With 10 to 20 pending, replacing 3 characters at 5 by 1 gives 5 to 18; replacing 30 by
    // 2 there gives 5 to 7.
    if (m_editedTo > from) {
        m_editedTo = std::max(m_editedTo + added - removed, from + added);
    }
    m_editedFrom = std::min(m_editedFrom, from);
    m_editedTo = std::max(m_editedTo, from + added);
}

void CardEditingDocument::onContentsChanged()
{
    if (m_editedFrom >= 0) {
        // Both ends are reset before spaceLines() runs, so if spacing makes the document emit
        // contentsChanged again, the nested call finds nothing pending.
        const int from = std::exchange(m_editedFrom, -1);
        spaceLines(from, std::exchange(m_editedTo, -1));
    }
    if (std::exchange(m_showsStyles, showsStyles()) != m_showsStyles) {
        emit showsStylesChanged();
    }
    refreshOverlays();
}

void CardEditingDocument::onRestyled()
{
    if (std::exchange(m_showsStyles, showsStyles()) != m_showsStyles) {
        emit showsStylesChanged();
    }
    refreshOverlays();
    measureTextItem();
}

// New blocks (pasted lines, or all of a text set anew) get the line spacing.
void CardEditingDocument::spaceLines(int from, int to)
{
    QTextDocument *document = m_textDocument ? m_textDocument->textDocument() : nullptr;
    // Setters can get here before there is a highlighter; nothing is lost, as attach() spaces the
    // whole text once it has one.
    if (!m_highlighter || !document) {
        return;
    }
    const qreal distance = LineSpacing::distance(m_style.font, m_lineHeight);
    if (const auto spaced = LineSpacing::apply(*document, from, to, distance)) {
        m_highlighter->redraw(spaced->first, spaced->second);
    }
}

void CardEditingDocument::applyUndoable()
{
    QTextDocument *document = m_textDocument ? m_textDocument->textDocument() : nullptr;
    // Switching undo off also clears the document's undo stack, so the setting is touched only
    // when it differs.
    if (document && document->isUndoRedoEnabled() != m_undoable) {
        document->setUndoRedoEnabled(m_undoable);
    }
}

void CardEditingDocument::refreshOverlays()
{
    QTextDocument *document = m_textDocument ? m_textDocument->textDocument() : nullptr;
    if (!m_highlighter || !document) {
        m_overlays.setOverlays({});
        return;
    }
    EditingOverlayLayout layout(*document, m_highlighter->runs(), m_highlighter->formulas(),
                                m_style.font);
    // The band is given by its top and bottom edges: a viewportTop of 200 and a viewportHeight of
    // 300 ask for 200 to 500.
    m_overlays.setOverlays(layout.build(m_viewportTop, m_viewportTop + m_viewportHeight));
}

void CardEditingDocument::measureTextItem()
{
    const QTextDocument *document = m_textDocument ? m_textDocument->textDocument() : nullptr;
    if (!m_textItem || !document || document->isEmpty()) {
        return;
    }
    // The item is known only as a QQuickItem, so its contentHeight and updateSize are reached by
    // name. It measures again only if its height differs from the document's.
    const qreal measured = m_textItem->property("contentHeight").toReal();
    if (!qFuzzyCompare(measured, document->size().height())) {
        QMetaObject::invokeMethod(m_textItem, "updateSize");
    }
}
