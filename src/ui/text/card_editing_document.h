#pragma once

#include "editing_overlay_model.h"
#include "editing_style.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>
#include <memory>

class CardEditHighlighter;
class FormulaRenderer;
class QQuickItem;

// The model behind StyledTextEdit: shows the raw markup in a plain-text
// TextEdit's document styled (CardEditHighlighter) without changing the text,
// spaces its lines `lineHeight` times the font's pixel size apart, and lists
// the overlays (typeset formulas, list bullets) of the part of the document
// in view. The TextEdit reports its selection with select().
//
// Changes of the display alone never make the TextEdit emit textChanged or
// add to its undo history. As the TextEdit measures its content only when its
// text changes, it is asked to measure again (its updateSize slot) when the
// display alone changed the height of the document. With `undoable` off the
// document keeps no undo history at all, for a caller that keeps its own.
class CardEditingDocument : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QQuickTextDocument *textDocument READ textDocument WRITE setTextDocument NOTIFY
                   textDocumentChanged)
    Q_PROPERTY(
        int selectionStart READ selectionStart WRITE setSelectionStart NOTIFY selectionChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd WRITE setSelectionEnd NOTIFY selectionChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY accentColorChanged)
    Q_PROPERTY(qreal lineHeight READ lineHeight WRITE setLineHeight NOTIFY lineHeightChanged)
    Q_PROPERTY(qreal devicePixelRatio READ devicePixelRatio WRITE setDevicePixelRatio NOTIFY
                   devicePixelRatioChanged)
    Q_PROPERTY(qreal viewportTop READ viewportTop WRITE setViewportTop NOTIFY viewportTopChanged)
    Q_PROPERTY(qreal viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY
                   viewportHeightChanged)
    Q_PROPERTY(bool styled READ styled WRITE setStyled NOTIFY styledChanged)
    Q_PROPERTY(bool undoable READ undoable WRITE setUndoable NOTIFY undoableChanged)
    Q_PROPERTY(bool showsStyles READ showsStyles NOTIFY showsStylesChanged)
    Q_PROPERTY(EditingOverlayModel *overlays READ overlays CONSTANT)

public:
    explicit CardEditingDocument(QObject *parent = nullptr);
    ~CardEditingDocument() override;

    // The document of the plain-text TextEdit to style.
    QQuickTextDocument *textDocument() const { return m_textDocument; }
    void setTextDocument(QQuickTextDocument *document);
    int selectionStart() const { return m_selectionStart; }
    void setSelectionStart(int start);
    int selectionEnd() const { return m_selectionEnd; }
    void setSelectionEnd(int end);
    // Both ends at once (start <= end), as the TextEdit reports them.
    Q_INVOKABLE void select(int start, int end);
    QFont font() const { return m_style.font; }
    void setFont(const QFont &font);
    QColor textColor() const { return m_style.textColor; }
    void setTextColor(const QColor &color);
    QColor accentColor() const { return m_style.accentColor; }
    void setAccentColor(const QColor &color);
    // A multiple of the font's pixel size.
    qreal lineHeight() const { return m_lineHeight; }
    void setLineHeight(qreal lineHeight);
    qreal devicePixelRatio() const { return m_style.devicePixelRatio; }
    void setDevicePixelRatio(qreal ratio);
    // The part of the document in view, in the document's coordinates;
    // overlays are listed only there.
    qreal viewportTop() const { return m_viewportTop; }
    void setViewportTop(qreal top);
    qreal viewportHeight() const { return m_viewportHeight; }
    void setViewportHeight(qreal height);
    // Off: the text shows plain.
    bool styled() const { return m_styled; }
    void setStyled(bool styled);
    // Whether the text shows styled: `styled`, unless the text's first strong
    // direction is right to left.
    bool showsStyles() const;
    // Off: the text's changes are not kept for its undo and redo.
    bool undoable() const { return m_undoable; }
    void setUndoable(bool undoable);
    EditingOverlayModel *overlays() { return &m_overlays; }

    // Formulas come from this renderer; in QML, from the engine's "formula"
    // image provider when none is set.
    void setFormulaRenderer(FormulaRenderer *renderer);

    void classBegin() override;
    void componentComplete() override;

signals:
    void textDocumentChanged();
    void selectionChanged();
    void fontChanged();
    void textColorChanged();
    void accentColorChanged();
    void lineHeightChanged();
    void devicePixelRatioChanged();
    void viewportTopChanged();
    void viewportHeightChanged();
    void styledChanged();
    void undoableChanged();
    void showsStylesChanged();

private:
    template<typename T, typename Signal> bool assign(T &member, const T &value, Signal changed);
    void attach();
    void applyStyle();
    void applyUndoable();
    void onTextEdited(int from, int removed, int added);
    void onContentsChanged();
    void onRestyled();
    void spaceLines(int from, int to);
    void refreshOverlays();
    void measureTextItem();

    QPointer<QQuickTextDocument> m_textDocument;
    QPointer<QQuickItem> m_textItem;
    std::unique_ptr<CardEditHighlighter> m_highlighter;
    QMetaObject::Connection m_contentsConnection;
    QPointer<FormulaRenderer> m_renderer;
    EditingOverlayModel m_overlays;

    EditingStyle m_style;
    qreal m_lineHeight = 1;
    int m_selectionStart = -1;
    int m_selectionEnd = -1;
    qreal m_viewportTop = 0;
    qreal m_viewportHeight = 0;
    bool m_styled = true;
    bool m_undoable = true;
    bool m_showsStyles = true;
    bool m_complete = true;
    // The part of the text changed since its lines were last spaced.
    int m_editedFrom = -1;
    int m_editedTo = -1;
};
