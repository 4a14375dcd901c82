/*
 * Turns a card's content into display runs by parsing it and walking the tree once, depth first.
 * Each visit method adds its runs through append(), which gives them the current bold and italic
 * state and places them at a running raw offset. Raw positions therefore come from the lengths
 * passed in, not from the nodes, and visiting order must be content order. The selection and mode
 * decide which markers are hidden and which formulas are typeset.
 */
#include "display_runs.h"

#include "markup/ast_node.h"
#include "markup/latex_node.h"
#include "markup/parse_exception.h"
#include "markup/text_parser.h"

namespace {

// Two characters, like the "* " it stands for, so the display and raw offsets stay in step.
const QString bullet = QStringLiteral("\u2022 ");

} // namespace

DisplayRuns::DisplayRuns(Mode mode, qsizetype selectionStart, qsizetype selectionEnd)
    : m_mode(mode), m_selectionStart(selectionStart), m_selectionEnd(selectionEnd)
{
}

QList<DisplayRun> DisplayRuns::forReading(const QString &content, qsizetype selectionStart,
                                          qsizetype selectionEnd, bool renderLatex)
{
    return build(content, renderLatex ? Mode::Reading : Mode::ReadingSource, selectionStart,
                 selectionEnd);
}

QList<DisplayRun> DisplayRuns::forEditing(const QString &content, qsizetype selectionStart,
                                          qsizetype selectionEnd)
{
    return build(content, Mode::Editing, selectionStart, selectionEnd);
}

QList<DisplayRun> DisplayRuns::plain(const QString &content)
{
    if (content.isEmpty()) {
        return {};
    }
    // The mode and selection have no effect here, since a text run consults neither.
    DisplayRuns builder(Mode::Reading, -1, -1);
    builder.append(DisplayRun::Kind::Text, content, content.size());
    return builder.m_runs;
}

QList<DisplayRun> DisplayRuns::build(const QString &content, Mode mode, qsizetype selectionStart,
                                     qsizetype selectionEnd)
{
    std::unique_ptr<AstNode> root;
    try {
        // Parsing finishes before any run is built, so a rejected content leaves no partial runs
        // behind. Other exceptions pass through to the caller.
        root = TextParser(content).parse();
    } catch (const ParseException &) {
        return plain(content);
    }
    DisplayRuns builder(mode, selectionStart, selectionEnd);
    builder.visit(*root);
    return builder.m_runs;
}

void DisplayRuns::visit(const AstNode &node)
{
    switch (node.kind()) {
    case AstNode::Kind::Root:
        for (const auto &child : node.children()) {
            visit(*child);
        }
        break;
    case AstNode::Kind::Text:
        append(DisplayRun::Kind::Text, node.text(), node.text().size());
        break;
    case AstNode::Kind::Bold:
        visitEmphasis(node, QStringLiteral("**"));
        break;
    case AstNode::Kind::Italic:
        visitEmphasis(node, QStringLiteral("*"));
        break;
    case AstNode::Kind::ListDot:
        visitListDot(node);
        break;
    case AstNode::Kind::Reference:
        visitReference(node);
        break;
    case AstNode::Kind::Latex:
        visitLatex(node);
        break;
    }
}

// The markers and the body take the span's style; a hidden marker displays
// nothing but keeps its raw characters.
void DisplayRuns::visitEmphasis(const AstNode &node, const QString &marker)
{
    // Decided once, so the opening and closing markers are hidden or shown together.
    const bool hidden = hidesMarkers(node);
    // The outer state is put back at the end, so an italic span inside a bold one gives bold
    // italic runs and the text after it is bold only.
    const bool outerBold = m_bold;
    const bool outerItalic = m_italic;
    (node.kind() == AstNode::Kind::Bold ? m_bold : m_italic) = true;
    // The raw length is the marker's even when its text is empty; otherwise the offsets of all
    // later runs would shift.
    append(DisplayRun::Kind::Marker, hidden ? QString() : marker, marker.size()).hidden = hidden;
    for (const auto &child : node.children()) {
        visit(*child);
    }
    append(DisplayRun::Kind::Marker, hidden ? QString() : marker, marker.size()).hidden = hidden;
    m_bold = outerBold;
    m_italic = outerItalic;
}

// The line breaks and indentation before the marker, then "* " shown as a
// bold bullet and space, whatever the selection.
void DisplayRuns::visitListDot(const AstNode &node)
{
    // Taken from the node's range, because the node's text leaves out the "* ".
    const qsizetype rawLength = node.end() - node.start();
    // Bold is set on this run alone; m_bold stays as it was for the item's text.
    append(DisplayRun::Kind::ListMarker, node.text() + bullet, rawLength).bold = true;
}

void DisplayRuns::visitReference(const AstNode &node)
{
    const QString text = QStringLiteral("[[") + node.text() + QStringLiteral("]]");
    append(DisplayRun::Kind::Reference, text, text.size()).referenceTitle = node.text();
}

// When typesetting fails, reading shows the formula without its dollar signs
// and editing shows the whole source.
void DisplayRuns::visitLatex(const AstNode &node)
{
    const QString source = QStringLiteral("$$") + node.text() + QStringLiteral("$$");
    // The reference points into m_runs, so nothing may be appended while it is in use.
    DisplayRun &run = append(DisplayRun::Kind::Formula, source, source.size());
    run.formula = node.text();
    // The cast relies on visit() sending only nodes of kind Latex here.
    run.isBlock = static_cast<const LatexNode &>(node).isBlock();
    run.typeset = typesets(node);
    const bool editing = m_mode == Mode::Editing;
    run.fallbackText = editing ? source : node.text();
    // Without the dollar signs the text starts two characters later: "$$x$$" at raw offset 10
    // covers 10 to 15, and its fallback "x" starts at 12.
    run.fallbackRawStart = editing ? run.rawStart : run.rawStart + 2;
}

DisplayRun &DisplayRuns::append(DisplayRun::Kind kind, const QString &text, qsizetype rawLength)
{
    DisplayRun &run = m_runs.emplace_back();
    run.kind = kind;
    run.bold = m_bold;
    run.italic = m_italic;
    run.text = text;
    // Each run starts where the last one ended, which rules out gaps and overlaps. "a **b**" gives
    // raw ranges 0 to 2, 2 to 4, 4 to 5 and 5 to 7.
    run.rawStart = m_offset;
    run.rawEnd = m_offset + rawLength;
    m_offset = run.rawEnd;
    return run;
}

// Before the node's start or after its end: touching an end counts as inside.
bool DisplayRuns::isOutside(qsizetype offset, const AstNode &node) const
{
    return offset < node.start() || offset > node.end();
}

bool DisplayRuns::hidesMarkers(const AstNode &node) const
{
    // A span without children keeps its markers, as it would otherwise display nothing. Only the
    // two selection ends are tested, so a selection reaching past the span on both sides hides
    // them, and so does -1, -1.
    return !node.children().empty() && isOutside(m_selectionStart, node) &&
           isOutside(m_selectionEnd, node);
}

// Reading typesets every formula (unless showing sources); editing shows the
// source of an empty formula and of one the selection lies within.
bool DisplayRuns::typesets(const AstNode &node) const
{
    switch (m_mode) {
    case Mode::Reading:
        return true;
    case Mode::ReadingSource:
        return false;
    case Mode::Editing:
        // For a formula from 4 to 9, a selection from 5 to 9 shows the source, while 5 to 10
        // typesets it. Without a selection, -1 lies before any start, so the formula is typeset.
        return !node.text().isEmpty() &&
               (m_selectionStart < node.start() || m_selectionEnd > node.end());
    }
    return false;
}
