/*
 * Puts a card title in front of content that is already converted, extending the raw text, the
 * rich text and the position-to-raw offsets in step. The three must agree: a paragraph or
 * character added to the html needs its own entry in the offsets, or copied selections shift.
 */
#include "reading_heading.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace {

QString escapedTitle(const QString &title)
{
    // A title is one line; a stray line break would start a paragraph.
    QString line = title;
    // One character for one character, so the offsets counted from the unmodified title still fit.
    line.replace(u'\n', u' ').replace(u'\r', u' ');
    return line.toHtmlEscaped();
}

QString headingParagraph(const QString &title, const QFont &font)
{
    if (title.isEmpty()) { // rich text would drop the paragraph
        return QStringLiteral("<p style=\"-qt-paragraph-type:empty; margin:0\"><br /></p>");
    }
    const QFontMetricsF metrics(font);
    const qreal natural = std::ceil(metrics.height() + std::max<qreal>(metrics.leading(), 0));
    // Line distance is added to the font's natural height: at 18 pixels the goal is 27, so a
    // natural height of 25 leaves a gap of 2.
    const qreal gap =
        std::max<qreal>(0, ReadingHeading::titleLineHeight * font.pixelSize() - natural);
    // The title goes in with the last arg call, so a "%1" inside it is not taken for a place
    // marker.
    return QStringLiteral("<p style=\"margin:0; white-space:pre-wrap; line-height:%1px; "
                          "-qt-line-height-type:line-distance\">"
                          "<span style=\"font-size:%2px; font-weight:%3; letter-spacing:%4px\">"
                          "%5</span></p>")
        .arg(QString::number(gap, 'f', 2))
        .arg(font.pixelSize())
        .arg(font.weight())
        .arg(QString::number(font.letterSpacing(), 'f', 2), escapedTitle(title));
}

QString gapParagraph()
{
    return QStringLiteral("<p style=\"-qt-paragraph-type:empty; margin:0; line-height:%1px; "
                          "-qt-line-height-type:fixed\"><br /></p>")
        .arg(ReadingHeading::gapHeight);
}

} // namespace

namespace ReadingHeading {

QFont titleFont(const QFont &contentFont)
{
    QFont font(contentFont.family());
    font.setPixelSize(18);
    font.setWeight(QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    return font;
}

ReadingHtml withHeading(const QString &title, const QFont &contentFont, const ReadingHtml &content)
{
    const QString marker = QStringLiteral("# ");
    const bool hasContent = !content.content().isEmpty();
    QString raw = marker + title;
    // The first character stands for the marker and itself.
    QList<qsizetype> offsets{0};
    for (qsizetype i = 1; i <= title.size(); ++i) {
        offsets.append(marker.size() + i);
    }
    QString html = headingParagraph(title, titleFont(contentFont));
    if (hasContent) {
        raw += QStringLiteral("\n\n");
        // For the title "Hi" the offsets are 0, 3, 4, then 5 for the gap paragraph, and the
        // content's own offsets start from 6.
        offsets.append(raw.size() - 1); // after the heading's paragraph break
        html += gapParagraph();
        const qsizetype start = raw.size();
        raw += content.content();
        for (const qsizetype offset : content.rawOffsets()) {
            offsets.append(start + offset);
        }
        html += content.html();
    }
    return ReadingHtml(raw, html, offsets, content.pendingFormulas(), content.widestFormula());
}

} // namespace ReadingHeading
