#include "reading_html_builder.h"

#include "formula_image_provider.h"
#include "formula_lookup.h"
#include "formula_raster.h"
#include "formula_size_estimate.h"
#include "markup/display_runs.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

QString escaped(QStringView text)
{
    QString html;
    html.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            html += QStringLiteral("&amp;");
            break;
        case u'<':
            html += QStringLiteral("&lt;");
            break;
        case u'>':
            html += QStringLiteral("&gt;");
            break;
        case u'"':
            html += QStringLiteral("&quot;");
            break;
        case u'\r': // rich text would start a paragraph at a carriage return
            html += QChar(QChar::LineSeparator);
            break;
        default:
            html += c;
        }
    }
    return html;
}

QString emphasisStyle(const DisplayRun &run)
{
    QStringList properties;
    if (run.bold) {
        properties << QStringLiteral("font-weight:700");
    }
    if (run.italic) {
        properties << QStringLiteral("font-style:italic");
    }
    return properties.join(QStringLiteral("; "));
}

QString styled(const QString &html, const QString &style)
{
    return style.isEmpty() ? html : QStringLiteral("<span style=\"%1\">%2</span>").arg(style, html);
}

} // namespace

ReadingHtmlBuilder::ReadingHtmlBuilder(const ReadingStyle &style, FormulaLookup *formulas)
    : m_style(style), m_formulas(formulas)
{
    const QFontMetricsF metrics(style.font);
    m_formulaStyle.pixelSize = QFontInfo(style.font).pixelSize();
    m_formulaStyle.colour = style.textColor;
    m_formulaStyle.xHeight = metrics.xHeight();
    m_formulaStyle.devicePixelRatio = style.devicePixelRatio;
    m_paragraphStyle = QStringLiteral("margin:0; white-space:pre-wrap");
    // The same gap below every line: a plain line is lineHeight times the
    // pixel size high, a line with a taller formula grows by the difference.
    const qreal natural = std::ceil(metrics.height() + std::max<qreal>(metrics.leading(), 0));
    const qreal gap = style.lineHeight * m_formulaStyle.pixelSize - natural;
    if (gap > 0) {
        m_paragraphStyle += QStringLiteral("; line-height:%1px; -qt-line-height-type:line-distance")
                                .arg(QString::number(gap, 'f', 2));
    }
}

ReadingHtml ReadingHtmlBuilder::build(const QString &content)
{
    m_content = content;
    for (const DisplayRun &run : DisplayRuns::forReading(content)) {
        addRun(run);
    }
    if (!content.isEmpty()) {
        endLine();
    }
    m_rawOffsets.append(m_boundary);
    return ReadingHtml(content, m_html, m_rawOffsets, m_pendingFormulas, m_widestFormula);
}

void ReadingHtmlBuilder::addRun(const DisplayRun &run)
{
    switch (run.kind) {
    case DisplayRun::Kind::Text:
        addText(run.text, run.rawStart, emphasisStyle(run));
        break;
    case DisplayRun::Kind::Marker:
        if (run.hidden) {
            addHiddenMarker(run);
        } else {
            addText(run.text, run.rawStart, emphasisStyle(run));
        }
        break;
    case DisplayRun::Kind::ListMarker:
        addListMarker(run);
        break;
    case DisplayRun::Kind::Reference:
        addReference(run);
        break;
    case DisplayRun::Kind::Formula:
        addFormula(run);
        break;
    }
}

// A hidden marker shows nothing. The two markers of a span have the same
// length ("**" or "*") and spans of one kind never nest directly, so a marker
// as long as the innermost open one closes it.
void ReadingHtmlBuilder::addHiddenMarker(const DisplayRun &run)
{
    if (!m_openHiddenMarkers.isEmpty() && m_openHiddenMarkers.constLast() == run.rawLength()) {
        m_openHiddenMarkers.removeLast();
        m_boundary = run.rawEnd;
    } else {
        m_openHiddenMarkers.append(run.rawLength());
    }
}

// The line breaks and indentation, then "• " for "* " with a bold bullet.
void ReadingHtmlBuilder::addListMarker(const DisplayRun &run)
{
    const QStringView text(run.text);
    const qsizetype bullet = text.size() - 2;
    addText(text.left(bullet), run.rawStart);
    addText(text.mid(bullet, 1), run.rawStart + bullet, QStringLiteral("font-weight:700"));
    addText(text.mid(bullet + 1), run.rawStart + bullet + 1);
}

// Brackets around nothing or only white space name no card: plain text.
void ReadingHtmlBuilder::addReference(const DisplayRun &run)
{
    if (run.referenceTitle.trimmed().isEmpty()) {
        addText(run.text, run.rawStart, emphasisStyle(run));
        return;
    }
    QString style = QStringLiteral("color:%1").arg(m_style.accentColor.name(QColor::HexRgb));
    const QString emphasis = emphasisStyle(run);
    if (!emphasis.isEmpty()) {
        style += QStringLiteral("; ") + emphasis;
    }
    m_line += QStringLiteral("<a href=\"%1\" style=\"text-decoration:none\">")
                  .arg(ReadingHtml::referenceLink(run.referenceTitle));
    addText(run.text, run.rawStart, style);
    m_line += QStringLiteral("</a>");
}

// A formula still being typeset keeps the room it is expected to take, so
// the text around it stays put when it arrives.
void ReadingHtmlBuilder::addFormula(const DisplayRun &run)
{
    if (!run.typeset || !m_formulas) {
        addText(run.text, run.rawStart);
        return;
    }
    const FormulaRequest request = formulaRequest(run);
    const QString id = request.id();
    const std::optional<FormulaImage> image = m_formulas->lookup(request);
    if (!image) {
        m_pendingFormulas.append(id);
        const FormulaBox expected = FormulaSizeEstimate::of(request.source, request.display);
        addFormulaImage(run, FormulaImageProvider::placeholderSource(m_style.textColor),
                        FormulaRaster::place(expected, request).image);
    } else if (image->ok) {
        addFormulaImage(run, FormulaImageProvider::imageSource(id), image->size);
    } else {
        addFailedFormula(run);
    }
}

// A block formula fills its line; the no-break spaces around it make rich
// text centre a paragraph that holds only an image. Every formula keeps its
// natural size: one wider than the column starts at the column's left edge
// and sticks out on the right, where the view scrolls sideways to it.
void ReadingHtmlBuilder::addFormulaImage(const DisplayRun &run, const QString &source,
                                         const QSize &size)
{
    const bool centred = run.isBlock && m_line.isEmpty() && fitsCentred(size);
    if (centred) {
        m_centredLine = true;
        m_line += QStringLiteral("&nbsp;");
        addDocumentCharacter(run.rawStart);
    }
    m_widestFormula = std::max(m_widestFormula, qreal(size.width()));
    m_line += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" "
                             "style=\"vertical-align:middle\" />")
                  .arg(source)
                  .arg(size.width())
                  .arg(size.height());
    addDocumentCharacter(run.rawEnd);
    if (centred) {
        m_line += QStringLiteral("&nbsp;");
        addDocumentCharacter(run.rawEnd);
    }
}

// Whether the formula and the two spaces that centre it fit the column.
bool ReadingHtmlBuilder::fitsCentred(const QSize &size) const
{
    const qreal spaces = 2 * QFontMetricsF(m_style.font).horizontalAdvance(QChar(QChar::Nbsp));
    return m_style.columnWidth <= 0 || size.width() + spaces <= m_style.columnWidth;
}

// The source without its dollar signs, which belong to it like hidden markers.
void ReadingHtmlBuilder::addFailedFormula(const DisplayRun &run)
{
    addText(run.fallbackText, run.fallbackRawStart);
    m_boundary = run.rawEnd;
}

void ReadingHtmlBuilder::addText(QStringView text, qsizetype rawStart, const QString &style)
{
    qsizetype from = 0;
    while (true) {
        qsizetype lineEnd = text.indexOf(u'\n', from);
        if (lineEnd < 0) {
            lineEnd = text.size();
        }
        QStringView segment = text.mid(from, lineEnd - from);
        if (endsWithCarriageReturnOfLineBreak(segment, rawStart + from)) {
            segment.chop(1); // shown by the paragraph break, which stands for both
        }
        if (!segment.isEmpty()) {
            m_line += styled(escaped(segment), style);
            addDocumentCharacters(rawStart + from, segment.size());
        }
        if (lineEnd == text.size()) {
            return;
        }
        addDocumentCharacters(rawStart + lineEnd, 1); // the paragraph break
        endLine();
        from = lineEnd + 1;
    }
}

// A carriage return before a line feed, in this run or the next one.
bool ReadingHtmlBuilder::endsWithCarriageReturnOfLineBreak(QStringView segment,
                                                           qsizetype rawStart) const
{
    const qsizetype next = rawStart + segment.size();
    return segment.endsWith(u'\r') && next < m_content.size() && m_content.at(next) == u'\n';
}

// Characters that stand for the raw characters from rawStart on, one each.
void ReadingHtmlBuilder::addDocumentCharacters(qsizetype rawStart, qsizetype count)
{
    m_rawOffsets.append(m_boundary);
    for (qsizetype i = 1; i < count; ++i) {
        m_rawOffsets.append(rawStart + i);
    }
    m_boundary = rawStart + count;
}

// One character that stands for the raw text up to rawEnd.
void ReadingHtmlBuilder::addDocumentCharacter(qsizetype rawEnd)
{
    m_rawOffsets.append(m_boundary);
    m_boundary = rawEnd;
}

// Rich text drops a paragraph without content unless it is marked empty (and
// then it ignores the line break inside).
void ReadingHtmlBuilder::endLine()
{
    if (m_line.isEmpty()) {
        m_html += QStringLiteral("<p style=\"-qt-paragraph-type:empty; %1\"><br /></p>")
                      .arg(m_paragraphStyle);
        return;
    }
    m_html += QStringLiteral("<p%1 style=\"%2\">")
                  .arg(m_centredLine ? QStringLiteral(" align=\"center\"") : QString(),
                       m_paragraphStyle) +
              m_line + QStringLiteral("</p>");
    m_line.clear();
    m_centredLine = false;
}

FormulaRequest ReadingHtmlBuilder::formulaRequest(const DisplayRun &run)
{
    FormulaRequest request = m_formulaStyle;
    request.source = run.formula;
    request.display = run.isBlock;
    std::tie(request.ascent, request.descent) = lineMetrics(run.rawStart, run.rawEnd);
    return request;
}

// The ascent and descent of the raw lines holding [rawStart, rawEnd) as rich
// text lays them out: Chinese characters, say, come from a fallback font that
// reaches higher and lower than the card font.
std::pair<qreal, qreal> ReadingHtmlBuilder::lineMetrics(qsizetype rawStart, qsizetype rawEnd)
{
    const qsizetype start = rawStart == 0 ? 0 : m_content.lastIndexOf(u'\n', rawStart - 1) + 1;
    const auto cached = m_lineMetrics.constFind(start);
    if (cached != m_lineMetrics.constEnd()) {
        return *cached;
    }
    qsizetype end = m_content.indexOf(u'\n', rawEnd);
    end = end < 0 ? m_content.size() : end;
    QTextLayout layout(m_content.mid(start, end - start).replace(u'\n', u' '), m_style.font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QFontMetricsF metrics(m_style.font);
    const std::pair<qreal, qreal> result(std::max(metrics.ascent(), line.ascent()),
                                         std::max(metrics.descent(), line.descent()));
    m_lineMetrics.insert(start, result);
    return result;
}
