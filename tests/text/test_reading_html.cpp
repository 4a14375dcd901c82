/*
 * Checks how card content becomes the rich text of the reading view and how a selection in that
 * text is turned back into the markup it came from. ReadingHtmlBuilder takes a style, a formula
 * source and the content, and returns a ReadingHtml with the HTML, the pending formulas and the
 * offsets from document positions to raw text. FakeFormulas stands in for the renderer, recording
 * requests and the source behind each image id. Some tests compare the HTML as text; others load
 * it into a QTextDocument, because the offsets are right only if Qt makes exactly the characters
 * they count.
 */
#include "fake_formulas.h"
#include "markup/markup_test_support.h"
#include "ui/text/reading_html.h"
#include "ui/text/reading_html_builder.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The leading space belongs to the constant: removing it from a paragraph tag leaves the bare tag
// that the expectations use.
const QString paragraphStyle = QStringLiteral(" style=\"margin:0; white-space:pre-wrap\"");

// The expectations below repeat these values: the accent colour appears as #008040 in links, and
// formula requests must carry the pixel size 20, the text colour and the ratio 2.
ReadingStyle testStyle()
{
    ReadingStyle style;
    style.font.setPixelSize(20);
    style.textColor = QColor(0x11, 0x22, 0x33);
    style.accentColor = QColor(0x00, 0x80, 0x40);
    style.devicePixelRatio = 2;
    return style;
}

// The HTML with the paragraph style left out, empty paragraphs as <p></p>,
// images written as [img SOURCE WxH] and the room kept for a formula being
// typeset as [room], so that expectations read like the content.
QString readable(const QString &html, const FakeFormulas &formulas)
{
    QString text = html;
    text.replace(QStringLiteral("<p style=\"-qt-paragraph-type:empty; margin:0; "
                                "white-space:pre-wrap\"><br /></p>"),
                 QStringLiteral("<p></p>"));
    text.replace(paragraphStyle, QString());
    static const QRegularExpression image(
        QStringLiteral(R"re(<img src="image://formula/(\w+)" width="(\d+)" height="(\d+)" )re"
                       R"re(style="vertical-align:middle" />)re"));
    static const QRegularExpression room(
        QStringLiteral("<img src=\"image://formula/placeholder_\\w+\" [^>]+>"));
    // Rooms go first: \w also matches the underscore, so the image pattern could otherwise take a
    // placeholder for a finished formula.
    text.replace(room, QStringLiteral("[room]"));
    QRegularExpressionMatch match;
    // Each pass turns one image tag into plain text, so the search from the start runs out of
    // matches. The arg call with three strings fills all places in one pass, so a percent sign in
    // a source is not read as a place marker.
    while ((match = image.match(text)).hasMatch()) {
        text.replace(match.capturedStart(), match.capturedLength(),
                     QStringLiteral("[img %1 %2x%3]")
                         .arg(formulas.sources.value(match.captured(1)), match.captured(2),
                              match.captured(3)));
    }
    return text;
}

// The characters of the document rich text makes of the HTML, one per
// cursor position (paragraph breaks as U+2029, images as U+FFFC).
QString documentCharacters(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    QString characters;
    // The count includes the paragraph separator that ends the last block, which no content stands
    // behind. Two paragraphs "a" and "b" count 4 characters, of which 3 are returned: a, U+2029,
    // b.
    for (int position = 0; position < document.characterCount() - 1; ++position) {
        characters += document.characterAt(position);
    }
    return characters;
}

// Whether a document character can show the raw text it stands for.
bool shows(QChar shown, const QString &raw)
{
    // The check is whether the raw text contains the character, not whether it equals it, because
    // hidden markers come along: a bold b stands for "**b**". Characters that rich text puts in
    // place of others need cases of their own.
    switch (shown.unicode()) {
    case QChar::ParagraphSeparator:
        // A carriage return and line feed together also pass here, since they make one paragraph
        // break.
        return raw.contains(u'\n');
    case QChar::LineSeparator:
        // Either the content had U+2028 itself or a lone carriage return was turned into it.
        return raw.contains(shown) || raw.contains(u'\r');
    case QChar::ObjectReplacementCharacter:
        // An image is one character but must stand for the whole formula, dollars included.
        return raw.startsWith(QStringLiteral("$$")) && raw.endsWith(QStringLiteral("$$"));
    case QChar::Nbsp:
        return raw.isEmpty() || raw.contains(shown); // the padding around a block formula
    case 0x2022:
        return raw.contains(u'*');
    default:
        return raw.contains(shown);
    }
}

// Top is measured from the start of the document, not of the paragraph, so lines of different
// paragraphs can be subtracted from each other.
struct Line {
    qreal top;
    qreal height;
};

// The lines of the document rich text lays out from the HTML.
QList<Line> layOut(const QString &html, const QFont &font)
{
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setHtml(html);
    // Wide enough that the short test lines do not wrap, so each paragraph gives one line.
    document.setTextWidth(2000);
    // Layout is done on demand; without this call the block layouts read below could still have no
    // lines.
    document.size(); // lays the document out
    QList<Line> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // A line's y counts from the top of its block, so the block's own position is added.
            lines.append({layout->position().y() + line.y(), line.height()});
        }
    }
    return lines;
}

} // namespace

class TestReadingHtml : public QObject {
    Q_OBJECT

private slots:
    void html_data();
    void html();
    void lineHeight();
    void formulaRequests_data();
    void formulaRequests();
    void wideFormulasKeepTheirSize();
    void pendingFormulas();
    void withoutRendererFormulasShowTheirSource();
    void referenceLinks_data();
    void referenceLinks();
    void copy_data();
    void copy();
    void documentMatchesTheOffsets();
};

void TestReadingHtml::html_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("html");

    const QString bold = QStringLiteral("<span style=\"font-weight:700\">%1</span>");
    const QString italic = QStringLiteral("<span style=\"font-style:italic\">%1</span>");
    const QString bullet = bold.arg(QStringLiteral("•"));
    // The title appears twice in different encodings: %1 is percent-encoded for the address, %2 is
    // HTML-escaped for display.
    const QString accent = QStringLiteral("<a href=\"ref:%1\" style=\"text-decoration:none\"><span "
                                          "style=\"color:#008040\">%2</span></a>");

    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("plain") << "hello"
                           << "<p>hello</p>";
    QTest::newRow("spaces kept") << "a  b\tc"
                                 << "<p>a  b\tc</p>";
    QTest::newRow("one paragraph per line") << "a\nb"
                                            << "<p>a</p><p>b</p>";
    // A line feed separates lines, so one at the end opens another empty line: two line feeds make
    // three paragraphs. Empty content, by contrast, makes no paragraph at all.
    QTest::newRow("empty lines") << "a\n\n"
                                 << "<p>a</p><p></p><p></p>";
    // The pair of carriage return and line feed is one paragraph break, while the lone carriage
    // return becomes a line separator within its paragraph.
    QTest::newRow("carriage returns") << "a\r\nb\rc"
                                      << "<p>a</p><p>b\u2028c</p>";
    QTest::newRow("escaped") << "<b>&\"x\""
                             << "<p>&lt;b&gt;&amp;&quot;x&quot;</p>";
    QTest::newRow("bold, markers hidden") << "a **b** c"
                                          << "<p>a " + bold.arg("b") + " c</p>";
    QTest::newRow("italic") << "*it*"
                            << "<p>" + italic.arg("it") + "</p>";
    QTest::newRow("bold italic")
        << "***both***"
        << "<p><span style=\"font-weight:700; font-style:italic\">both</span></p>";
    // Nested markup comes out as a flat row of spans, each with its full style, so the inner b
    // repeats the bold weight instead of inheriting it.
    QTest::newRow("italic inside bold")
        << "**a *b* c**"
        << "<p>" + bold.arg("a ") + "<span style=\"font-weight:700; font-style:italic\">b</span>" +
               bold.arg(" c") + "</p>";
    QTest::newRow("unclosed markers stay") << "**a"
                                           << "<p>**a</p>";
    // Only the asterisk is replaced by the bullet; the space after it is the one from the content.
    QTest::newRow("list lines") << "* one\n* two"
                                << "<p>" + bullet + " one</p><p>" + bullet + " two</p>";
    QTest::newRow("list with blank line and indentation")
        << "x\n\n  * y"
        << "<p>x</p><p></p><p>  " + bullet + " y</p>";
    QTest::newRow("reference") << "see [[Card A]]"
                               << "<p>see " + accent.arg("Card%20A", "[[Card A]]") + "</p>";
    // Addresses encode the UTF-8 bytes, three for each of these characters: the first becomes
    // %E5%8D%A1.
    QTest::newRow("reference with a CJK title")
        << "[[卡片]]"
        << "<p>" + accent.arg("%E5%8D%A1%E7%89%87", "[[卡片]]") + "</p>";
    QTest::newRow("reference title with quotes and ampersand")
        << "[[a&\"b\"]]"
        << "<p>" + accent.arg("a%26%22b%22", "[[a&amp;&quot;b&quot;]]") + "</p>";
    QTest::newRow("empty reference is plain text") << "[[]]"
                                                   << "<p>[[]]</p>";
    // The ideographic space U+3000 counts as blank too, so this title has nothing to link to.
    QTest::newRow("blank reference is plain text") << "a [[ \u3000]] b"
                                                   << "<p>a [[ \u3000]] b</p>";
    // The link stays outermost and its span takes the bold weight along with the accent colour.
    QTest::newRow("reference in bold")
        << "**[[A]]**"
        << "<p><a href=\"ref:A\" style=\"text-decoration:none\">"
           "<span style=\"color:#008040; font-weight:700\">[[A]]</span></a></p>";
    // The expected widths are ten pixels for each character of the source plus one: x gives 11,
    // x^2 gives 31 and a source of 28 characters gives 281.
    QTest::newRow("inline formula") << "a $$x$$ b"
                                    << "<p>a [img x 11x20] b</p>";
    // A formula alone on its line gets a no-break space on both sides. These are real document
    // characters without raw text behind them, which the offsets must allow for.
    QTest::newRow("block formula, centred")
        << "$$x^2$$"
        << "<p align=\"center\">&nbsp;[img x^2 31x20]&nbsp;</p>";
    QTest::newRow("block formula between lines")
        << "a\n$$y$$\nb"
        << "<p>a</p><p align=\"center\">&nbsp;[img y 11x20]&nbsp;</p><p>b</p>";
    QTest::newRow("formula followed by text is inline") << "$$x$$ b"
                                                        << "<p>[img x 11x20] b</p>";
    // The angle brackets test the tag itself: a raw ">" from the source would end the room pattern
    // early and leave the rest of the tag in the compared text.
    QTest::newRow("pending formula keeps its room") << "a $$pending<1>$$"
                                                    << "<p>a [room]</p>";
    QTest::newRow("pending block formula, centred") << "$$pending$$"
                                                    << "<p align=\"center\">&nbsp;[room]&nbsp;</p>";
    QTest::newRow("TeX error shows the source without dollars") << "a $$\\frac{a$$ b"
                                                                << "<p>a \\frac{a b</p>";
    // A failed formula is shown as ordinary text, so its line feed splits it into two paragraphs
    // and neither is centred.
    QTest::newRow("TeX error in a block formula") << "$$bad\nline$$"
                                                  << "<p>bad</p><p>line</p>";
    QTest::newRow("Chinese text") << "中文**粗体**和*斜体*"
                                  << "<p>中文" + bold.arg("粗体") + "和" + italic.arg("斜体") +
                                         "</p>";
    // The bold span would end inside the reference. Spans that cross like this leave the whole
    // content as plain text.
    QTest::newRow("content the parser rejects is plain") << "**a [[b**]]"
                                                         << "<p>**a [[b**]]</p>";
}

void TestReadingHtml::html()
{
    QFETCH(QString, content);
    QFETCH(QString, html);

    FakeFormulas formulas;
    const ReadingHtml reading = ReadingHtmlBuilder(testStyle(), &formulas).build(content);
    QCOMPARE(readable(reading.html(), formulas), html);
    // The content is kept unchanged beside the HTML, since copying takes its text from there.
    QCOMPARE(reading.content(), content);
}

// Plain lines are lineHeight times the pixel size high; a line with a taller
// formula is as much higher as it needs and keeps the same gap below.
void TestReadingHtml::lineHeight()
{
    ReadingStyle style = testStyle();
    style.lineHeight = 1.7;
    FakeFormulas formulas;
    const QString content = QStringLiteral("a\nb $$tall$$\nc\nd");
    const QList<Line> lines =
        layOut(ReadingHtmlBuilder(style, &formulas).build(content).html(), style.font);
    QCOMPARE(lines.size(), 4);
    // 20 pixels times 1.7 is 34. This holds although the next line has the tall formula, so the
    // extra height must be added below that line's top, not above it.
    QCOMPARE(lines[1].top - lines[0].top, 34.0);
    QCOMPARE(lines[3].top - lines[2].top, 34.0);
    QVERIFY(lines[1].height >= 60);
    // The gap is what remains of the 34 pixels under the text of a plain line. The line after the
    // formula must start at the same distance, or tall lines would touch the text below them.
    const qreal gap = lines[1].top - (lines[0].top + lines[0].height);
    QVERIFY(gap > 0);
    QCOMPARE(lines[2].top - (lines[1].top + lines[1].height), gap);
}

void TestReadingHtml::formulaRequests_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QList<bool>>("display");

    QTest::newRow("alone on its line: display style")
        << "$$\\frac{a}{b}$$" << QStringList{"\\frac{a}{b}"} << QList<bool>{true};
    QTest::newRow("between lines: display style")
        << "x\n$$a$$\ny" << QStringList{"a"} << QList<bool>{true};
    QTest::newRow("text before: inline") << "a $$x$$" << QStringList{"x"} << QList<bool>{false};
    QTest::newRow("text after: inline") << "$$x$$ b" << QStringList{"x"} << QList<bool>{false};
    // Neighbouring formulas make each other inline even though the line holds no other text.
    QTest::newRow("two on one line")
        << "$$x$$$$y$$" << QStringList{"x", "y"} << QList<bool>{false, false};
    // A line feed inside the dollars belongs to the source, so the formula is still alone and
    // keeps display style.
    QTest::newRow("spanning lines") << "$$a\nb$$" << QStringList{"a\nb"} << QList<bool>{true};
}

void TestReadingHtml::formulaRequests()
{
    QFETCH(QString, content);
    QFETCH(QStringList, sources);
    QFETCH(QList<bool>, display);

    FakeFormulas formulas;
    const ReadingStyle style = testStyle();
    // The returned text is dropped: building it is what sends the requests that the fake records.
    ReadingHtmlBuilder(style, &formulas).build(content);
    // A wrong count ends the test here, which keeps the index below within the recorded requests.
    QCOMPARE(formulas.requests.size(), sources.size());
    const QFontMetricsF metrics(style.font);
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const FormulaRequest &request = formulas.requests.at(i);
        QCOMPARE(request.source, sources.at(i));
        QCOMPARE(request.display, display.at(i));
        QCOMPARE(request.pixelSize, 20);
        QCOMPARE(request.colour, style.textColor);
        QCOMPARE(request.devicePixelRatio, 2.0);
        // The metrics must come from the style's own font, so that the formula lines up with the
        // text around it.
        QCOMPARE(request.ascent, metrics.ascent());
        QCOMPARE(request.xHeight, metrics.xHeight());
    }
}

// A formula keeps its natural size in any column; a display formula that
// does not fit the column with its centring spaces is not centred.
void TestReadingHtml::wideFormulasKeepTheirSize()
{
    ReadingStyle style = testStyle();
    const qreal spaces = 2 * QFontMetricsF(style.font).horizontalAdvance(QChar(QChar::Nbsp));
    // Rounding up matters: the advance of the spaces can be a fraction, and a column even slightly
    // too narrow would lose the centring.
    style.columnWidth = std::ceil(281 + spaces); // the block formula just fits
    FakeFormulas formulas;
    const QString content =
        QStringLiteral("$$x$$ and $$an inline one, wide$$\n$$a formula 28 characters wide$$");
    const QString line =
        QStringLiteral("<p>[img x 11x20] and [img an inline one, wide 191x20]</p>");
    const QString centred = QStringLiteral(
        "<p align=\"center\">&nbsp;[img a formula 28 characters wide 281x20]&nbsp;</p>");
    const QString leftAligned = QStringLiteral("<p>[img a formula 28 characters wide 281x20]</p>");
    const ReadingHtml fitting = ReadingHtmlBuilder(style, &formulas).build(content);
    QCOMPARE(readable(fitting.html(), formulas), line + centred);
    // Now both the inline formula of 191 and the block formula of 281 are wider than the column.
    // Neither is scaled; the block formula only loses its centring and the spaces around it.
    style.columnWidth = 100;
    const ReadingHtml narrow = ReadingHtmlBuilder(style, &formulas).build(content);
    QCOMPARE(readable(narrow.html(), formulas), line + leftAligned);
    // The width reported is the natural one of the widest formula, not cut to the column of 100.
    QCOMPARE(narrow.widestFormula(), 281.0);
}

void TestReadingHtml::pendingFormulas()
{
    FakeFormulas formulas;
    const ReadingHtml reading =
        ReadingHtmlBuilder(testStyle(), &formulas)
            .build(QStringLiteral("$$pending1$$ $$x$$ $$bad$$ $$pending2$$"));
    // The formula that is ready and the one that failed are both settled, so only two ids are
    // left, in the order of the content.
    QCOMPARE(reading.pendingFormulas().size(), 2);
    QCOMPARE(formulas.sources.value(reading.pendingFormulas().at(0)), QStringLiteral("pending1"));
    QCOMPARE(formulas.sources.value(reading.pendingFormulas().at(1)), QStringLiteral("pending2"));
}

void TestReadingHtml::withoutRendererFormulasShowTheirSource()
{
    const ReadingHtml reading =
        ReadingHtmlBuilder(testStyle(), nullptr).build(QStringLiteral("a $$x$$"));
    // Without a renderer the dollars stay, unlike a formula that failed, which is shown without
    // them.
    QCOMPARE(reading.html(), "<p" + paragraphStyle + ">a $$x$$</p>");
}

void TestReadingHtml::referenceLinks_data()
{
    QTest::addColumn<QString>("title");

    QTest::newRow("plain") << "Card A";
    QTest::newRow("CJK") << "卡片 一";
    // The "%20" in this title is literal text. It survives only if the percent sign is itself
    // encoded; otherwise decoding would turn it into a space.
    QTest::newRow("characters of URLs and HTML") << "a&b \"c\" <d> %20 ?x=1#y/z:";
    QTest::newRow("empty") << "";
}

void TestReadingHtml::referenceLinks()
{
    QFETCH(QString, title);

    const QString link = ReadingHtml::referenceLink(title);
    QVERIFY(link.startsWith(QStringLiteral("ref:")));
    QCOMPARE(ReadingHtml::referenceTitle(link), title);
    // A link with another scheme gives an empty title, even when it ends in the same text.
    QVERIFY(ReadingHtml::referenceTitle(QStringLiteral("https://example.com/") + title).isEmpty());
}

void TestReadingHtml::copy_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("selected"); // as the document shows it
    QTest::addColumn<QString>("raw");

    // Opening markers go with the first character of a span and closing markers with its last, so
    // a selection takes just those markers whose edge character it contains.
    QTest::newRow("bold body takes its markers") << "a **b** c"
                                                 << "b"
                                                 << "**b**";
    QTest::newRow("text before a span leaves its markers") << "a **b** c"
                                                           << "a "
                                                           << "a ";
    QTest::newRow("text after a span leaves its markers") << "a **b** c"
                                                          << " c"
                                                          << " c";
    QTest::newRow("span and text after") << "a **b** c"
                                         << "b c"
                                         << "**b** c";
    QTest::newRow("text before and span") << "a **b** c"
                                          << "a b"
                                          << "a **b**";
    // The selection has the first letter but not the last, so the opening markers are copied
    // without the closing ones.
    QTest::newRow("part of a span") << "**bold**"
                                    << "bo"
                                    << "**bo";
    QTest::newRow("bold italic") << "x ***both*** y"
                                 << "both"
                                 << "***both***";
    // Only the inner markers are taken, because the outer span begins at a and ends at c, both
    // outside the selection.
    QTest::newRow("italic inside bold") << "**a *b* c**"
                                        << "b"
                                        << "*b*";
    QTest::newRow("all of nested spans") << "**a *b* c**"
                                         << "a b c"
                                         << "**a *b* c**";
    // Of the three asterisks in the middle, the first closes the italic span and the other two
    // open the bold one, so they stay behind.
    QTest::newRow("neighbouring spans") << "*a***b**"
                                        << "a"
                                        << "*a*";
    QTest::newRow("bullet") << "* one\n* two"
                            << "• two"
                            << "* two";
    QTest::newRow("line break before a bullet") << "* one\n* two"
                                                << "one\u2029• two"
                                                << "one\n* two";
    QTest::newRow("reference") << "see [[Card A]]"
                               << "[[Card A]]"
                               << "[[Card A]]";
    QTest::newRow("inline formula") << "a $$x$$ b"
                                    << "\ufffc"
                                    << "$$x$$";
    QTest::newRow("formula between letters") << "x$$^2$$y"
                                             << "x\ufffc"
                                             << "x$$^2$$";
    // The no-break spaces add nothing to the copy; all of the raw text belongs to the image
    // between them.
    QTest::newRow("block formula line") << "$$x$$\nb"
                                        << "\u00a0\ufffc\u00a0"
                                        << "$$x$$";
    QTest::newRow("block formula line and break") << "$$x$$\nb"
                                                  << "\u00a0\ufffc\u00a0\u2029b"
                                                  << "$$x$$\nb";
    QTest::newRow("pending formula") << "a $$pending$$"
                                     << "\ufffc"
                                     << "$$pending$$";
    QTest::newRow("failed formula takes its dollars") << "x $$\\frac{a$$ y"
                                                      << "\\frac{a"
                                                      << "$$\\frac{a$$";
    // The shown source runs from the backslash to the a. The selection has neither end, so it
    // takes no dollars.
    QTest::newRow("part of a failed formula") << "$$\\frac{a$$"
                                              << "frac"
                                              << "frac";
    QTest::newRow("CJK") << "中文**粗体**字"
                         << "粗体字"
                         << "**粗体**字";
    // Both characters belong to the break. The next row is the counterpart: text before the break
    // must not take the carriage return with it.
    QTest::newRow("line break after a carriage return") << "a\r\nb"
                                                        << "\u2029"
                                                        << "\r\n";
    QTest::newRow("text before a carriage return") << "a\r\nb"
                                                   << "a"
                                                   << "a";
}

void TestReadingHtml::copy()
{
    QFETCH(QString, content);
    QFETCH(QString, selected);
    QFETCH(QString, raw);

    FakeFormulas formulas;
    const ReadingHtml reading = ReadingHtmlBuilder(testStyle(), &formulas).build(content);
    const QString shown = documentCharacters(reading.html());
    // This finds the first place where the text is shown, so a row must select text that does not
    // occur earlier in its content.
    const qsizetype from = shown.indexOf(selected);
    QVERIFY2(from >= 0, qPrintable(escaped(shown)));
    QCOMPARE(reading.rawText(from, from + selected.size()), raw);
    // A selection dragged backwards has its ends swapped and must copy the same text.
    QCOMPARE(reading.rawText(from + selected.size(), from), raw);
    QCOMPARE(reading.rawText(0, reading.documentLength()), content);
}

// Over generated contents: rich text makes exactly one document character of
// each character the offsets count, each one stands for raw text it can show,
// and the whole document copies as the whole content.
void TestReadingHtml::documentMatchesTheOffsets()
{
    FakeFormulas formulas;
    QList<QString> contents = markupCorpus(1500, 16, 20240611);
    // This adds a content that surely has a finished, a pending and a failed formula, with block
    // padding, an empty line and a bullet.
    contents << QStringLiteral("$$x$$\n$$pending$$\n$$bad$$ a\n\n* $$y$$ **b**");
    for (const QString &content : contents) {
        const ReadingHtml reading = ReadingHtmlBuilder(testStyle(), &formulas).build(content);
        const QString shown = documentCharacters(reading.html());
        const QByteArray where = escaped(content).toUtf8() + " shown as " + escaped(shown).toUtf8();
        // Equal length comes first, because the checks below use positions of the shown text as
        // positions in the offsets.
        QVERIFY2(shown.size() == reading.documentLength(), where.constData());
        QVERIFY2(reading.rawOffset(0) == 0, where.constData());
        // Hidden markers at the edges must be covered too: "**b**" shows one character, so
        // position 0 maps to 0 and position 1 to 5.
        QVERIFY2(reading.rawOffset(shown.size()) == content.size(), where.constData());
        for (qsizetype position = 0; position < shown.size(); ++position) {
            const QString raw = reading.rawText(position, position + 1);
            // Offsets may repeat but not go back. They repeat at the padding of a block formula,
            // which stands for no raw text.
            QVERIFY2(reading.rawOffset(position) <= reading.rawOffset(position + 1),
                     where.constData());
            QVERIFY2(shows(shown.at(position), raw),
                     (where + " at " + QByteArray::number(position)).constData());
        }
    }
}

// Fonts and text layout need a GUI application, so the plain core one would not do here.
QTEST_MAIN(TestReadingHtml)
#include "test_reading_html.moc"
