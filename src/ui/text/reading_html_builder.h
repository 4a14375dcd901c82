#pragma once

#include "formula_request.h"
#include "markup/display_run.h"
#include "reading_html.h"
#include "reading_style.h"

#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

class FormulaLookup;

// Builds the rich text of a card's content for reading from its display runs:
// one paragraph per line (spaces kept), bold and italic without their
// markers, a bold bullet for list markers, references as accent-coloured
// "ref:" links, and formulas as images from the "formula" image provider.
// A formula that is still being typeset keeps its expected room as a faint
// box, one that failed shows its source without the dollar signs. A block formula
// stands centred in its own paragraph; one wider than the style's maximum
// width is shown smaller. A carriage return shows as a line
// break, or as nothing before a line feed. A builder builds one content.
class ReadingHtmlBuilder {
public:
    // `formulas` may be null: formulas then show their source.
    ReadingHtmlBuilder(const ReadingStyle &style, FormulaLookup *formulas);

    ReadingHtml build(const QString &content);

private:
    void addRun(const DisplayRun &run);
    void addHiddenMarker(const DisplayRun &run);
    void addListMarker(const DisplayRun &run);
    void addReference(const DisplayRun &run);
    void addFormula(const DisplayRun &run);
    void addFormulaImage(const DisplayRun &run, const QString &source, const QSize &size);
    bool fitsCentred(const QSize &size) const;
    void addFailedFormula(const DisplayRun &run);
    void addText(QStringView text, qsizetype rawStart, const QString &style = {});
    bool endsWithCarriageReturnOfLineBreak(QStringView segment, qsizetype rawStart) const;
    void addDocumentCharacters(qsizetype rawStart, qsizetype count);
    void addDocumentCharacter(qsizetype rawEnd);
    void endLine();
    FormulaRequest formulaRequest(const DisplayRun &run);
    std::pair<qreal, qreal> lineMetrics(qsizetype rawStart, qsizetype rawEnd);

    ReadingStyle m_style;
    FormulaLookup *m_formulas;
    FormulaRequest m_formulaStyle;
    QString m_paragraphStyle;

    QString m_content;
    QString m_html;
    QString m_line;
    bool m_centredLine = false;
    QList<qsizetype> m_rawOffsets;
    // Where the next document position stands in the raw text: after the
    // closing markers met since the last character, before opening ones.
    qsizetype m_boundary = 0;
    QList<qsizetype> m_openHiddenMarkers; // lengths of the open spans' markers
    QStringList m_pendingFormulas;
    qreal m_widestFormula = 0;
    QHash<qsizetype, std::pair<qreal, qreal>> m_lineMetrics; // by line start
};
