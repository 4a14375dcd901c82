#pragma once

#include "editing_overlay.h"
#include "markup/display_run.h"

#include <QFont>
#include <QList>

class EditingFormulas;
class QTextBlock;
class QTextDocument;
struct EditingFormula;

// Places the overlays of the styled editor from the document's layout: a
// bold bullet over the "*" of each list marker, on its line's baseline, and
// each typeset formula's image over the "$" that makes its room (on the
// baseline, or centred in the line for a block formula). Only the blocks
// reaching into a band of the document are looked at, so the cost follows
// what is visible, not the length of the text.
class EditingOverlayLayout {
public:
    EditingOverlayLayout(const QTextDocument &document, const QList<DisplayRun> &runs,
                         EditingFormulas &formulas, const QFont &font);

    // The overlays of the blocks between the heights `top` and `bottom`.
    QList<EditingOverlay> build(qreal top, qreal bottom);

private:
    QTextBlock firstBlockBelow(qreal top) const;
    void addBlock(const QTextBlock &block);
    void addBullet(const QTextBlock &block, qsizetype position);
    void addFormula(const QTextBlock &block, qsizetype position, const EditingFormula &formula);

    const QTextDocument &m_document;
    const QList<DisplayRun> &m_runs;
    EditingFormulas &m_formulas;
    QFont m_boldFont;
    QList<EditingOverlay> m_overlays;
};
