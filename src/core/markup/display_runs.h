#pragma once

#include "markup/display_run.h"

#include <QList>
#include <QString>

class AstNode;

// Builds the display runs of a card's content: for reading (card tiles, the
// card view, styled single-line fields) and for styled editing. Both parse the
// content anew. Bold and italic markers show only where the selection touches
// their span (a selection end at either end of the span counts); elsewhere
// they are hidden. A selection is given as start <= end; -1, -1 means none.
// Content the parser rejects is shown as one plain run: a display never fails.
class DisplayRuns {
public:
    // `renderLatex` off shows formulas as their source with the dollar signs.
    // A formula that fails to typeset shows its source without them.
    static QList<DisplayRun> forReading(const QString &content, qsizetype selectionStart = -1,
                                        qsizetype selectionEnd = -1, bool renderLatex = true);
    // A formula shows its source (with the dollar signs) while the selection
    // lies within it, ends included, when it is empty and when it fails to
    // typeset.
    static QList<DisplayRun> forEditing(const QString &content, qsizetype selectionStart = -1,
                                        qsizetype selectionEnd = -1);
    // The whole content as one plain text run (none for empty content).
    static QList<DisplayRun> plain(const QString &content);

private:
    enum class Mode { Reading, ReadingSource, Editing };

    DisplayRuns(Mode mode, qsizetype selectionStart, qsizetype selectionEnd);

    static QList<DisplayRun> build(const QString &content, Mode mode, qsizetype selectionStart,
                                   qsizetype selectionEnd);

    void visit(const AstNode &node);
    void visitEmphasis(const AstNode &node, const QString &marker);
    void visitListDot(const AstNode &node);
    void visitReference(const AstNode &node);
    void visitLatex(const AstNode &node);
    DisplayRun &append(DisplayRun::Kind kind, const QString &text, qsizetype rawLength);

    bool isOutside(qsizetype offset, const AstNode &node) const;
    bool hidesMarkers(const AstNode &node) const;
    bool typesets(const AstNode &node) const;

    Mode m_mode;
    qsizetype m_selectionStart;
    qsizetype m_selectionEnd;
    QList<DisplayRun> m_runs;
    qsizetype m_offset = 0;
    bool m_bold = false;
    bool m_italic = false;
};
