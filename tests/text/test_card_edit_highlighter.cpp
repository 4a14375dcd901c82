/*
 * Checks how card markup looks while it is edited, by turning the formats a highlighter lays over
 * a document into a string of letters and comparing that with the expected one. Styled joins a
 * document to its highlighter, and InkedFormulas stands in for real typesetting. Tests then change
 * the text, the selection or the state of a formula and look at the letters, at measured positions
 * or at the document's signals. Two signals are kept apart: contentsChange counts edits and
 * restyled places, while contentsChanged must stay silent when only the styling changes.
 */
#include "fake_formulas.h"
#include "markup/markup_test_support.h"
#include "ui/text/card_edit_highlighter.h"
#include "ui/text/editing_overlay_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>

namespace {

// References are recognised by this exact colour in shape(), so the highlighter must be given the
// same one.
const QColor accent(0x4C, 0xAF, 0x50);

// The fake formulas, with ink: a band from 4 pixels below the top of the
// image to 4 above its bottom. Formulas containing "later" are still being
// typeset until `ready` is set.
class InkedFormulas : public FormulaLookup {
public:
    std::optional<FormulaImage> lookup(const FormulaRequest &request) override
    {
        // Answered here without asking the fake, so an unfinished formula is not among the
        // requests it remembers.
        if (request.source.contains(QStringLiteral("later")) && !ready) {
            return std::nullopt;
        }
        std::optional<FormulaImage> image = fake.lookup(request);
        if (image && image->ok) {
            // A new QImage holds undefined pixels, so it is cleared before the band is drawn. An
            // image 20 high gets ink 12 high, one 60 high gets 52.
            image->image.fill(Qt::transparent);
            QPainter(&image->image)
                .fillRect(0, 4, image->size.width(), image->size.height() - 8, Qt::black);
        }
        return image;
    }

    FakeFormulas fake;
    bool ready = false;
};

// Reads the formats laid over the block's layout, where a syntax highlighter puts them, not the
// character formats stored in the document. Ranges count from the start of the block and exclude
// their end; a position outside them gets an empty format, which shape() shows as plain.
QTextCharFormat formatAt(const QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    const int inBlock = position - block.position();
    const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
    for (const QTextLayout::FormatRange &range : formats) {
        if (inBlock >= range.start && inBlock < range.start + range.length) {
            return range.format;
        }
    }
    return {};
}

// One letter per character of the document, for how it shows: "h" hidden,
// "f" the room of a typeset formula, "*" the "*" under a list bullet, "r" a
// reference, "b" bold, "i" italic, "x" bold italic, "." plain, "|" a line
// break.
QString shape(const QTextDocument &document)
{
    // Each block separator becomes one "\n", so an index into this string is also a document
    // position, counted in UTF-16 units.
    const QString text = document.toPlainText();
    QString shape;
    for (int position = 0; position < text.size(); ++position) {
        const QTextCharFormat format = formatAt(document, position);
        const bool bold = format.fontWeight() == QFont::Bold;
        if (text.at(position) == u'\n') {
            shape += u'|';
        } else if (format.foreground().color() == Qt::transparent) {
            // Three kinds of text are transparent, and the order of the tests tells them apart: a
            // font one pixel high means hidden, even inside bold; then bold means the star under a
            // bullet; what remains is the room of a formula.
            shape += format.property(QTextFormat::FontPixelSize).toInt() == 1 ? u'h'
                     : bold                                                   ? u'*'
                                                                              : u'f';
        } else if (format.foreground().color() == accent) {
            // Tested before bold and italic, so a reference in bold still gives "r".
            shape += u'r';
        } else {
            shape += bold && format.fontItalic() ? u'x'
                     : bold                      ? u'b'
                     : format.fontItalic()       ? u'i'
                                                 : u'.';
        }
    }
    return shape;
}

// The x of each position of a one-line document, laid out.
qreal xAt(QTextDocument &document, int position)
{
    // Without a finished layout the block may have no lines to measure.
    document.size(); // lays out
    const QTextBlock block = document.findBlock(position);
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    return line.cursorToX(position - block.position());
}

// A document styled by a highlighter, as the editor has it.
struct Styled {
    // A start and end of -1 mean no selection. Style, lookup and selection are set before the
    // document is handed over, so its first styling already uses them.
    explicit Styled(const QString &content, qsizetype start = -1, qsizetype end = -1,
                    FormulaLookup *formulas = nullptr)
    {
        QFont font;
        font.setPixelSize(16);
        document.setDefaultFont(font);
        document.setPlainText(content);
        highlighter.setStyle({font, Qt::black, accent, 1});
        highlighter.setFormulaLookup(formulas);
        highlighter.setSelection(start, end);
        highlighter.styleDocument(&document);
    }

    // Edits through a cursor as typing does, so the document signals the change and the
    // highlighter reacts to it.
    void insert(int position, const QString &text)
    {
        QTextCursor cursor(&document);
        cursor.setPosition(position);
        cursor.insertText(text);
    }

    void remove(int position, int count)
    {
        QTextCursor cursor(&document);
        cursor.setPosition(position);
        cursor.setPosition(position + count, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }

    QTextDocument document;
    // Declared after the document and so destroyed before it.
    CardEditHighlighter highlighter;
};

} // namespace

class TestCardEditHighlighter : public QObject {
    Q_OBJECT

private slots:
    void display_data();
    void display();
    void hiddenTextTakesNoRoom_data();
    void hiddenTextTakesNoRoom();
    void bulletStarIsAsWideAsABullet();
    void formulaLinesMakeRoom_data();
    void formulaLinesMakeRoom();
    void finishedFormulasShowTypeset();
    void selectionRestylesOnlyWhatChanged();
    void restylingEmitsNoContentsChanged();
    void editsRestyleLinesAboveAndBelow_data();
    void editsRestyleLinesAboveAndBelow();
    void typingRestylesOnlyTheEditedLine();
    void caretFollowsTyping();
    void rightToLeftTextShowsPlain();
    void styledOffShowsPlain();
    void textAlreadyThereIsStyledAtOnce();
    void overlaysOfTheVisibleBand();
    void randomEditsMatchAFreshDisplay();
};

void TestCardEditHighlighter::display_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("shape");

    // The span covers positions 2 to 7. A caret at either edge or inside shows its markers, one at
    // 0 does not.
    QTest::newRow("bold, caret before the line") << "a **b** c" << 0 << 0 << "..hhbhh..";
    QTest::newRow("bold, caret before its markers") << "a **b** c" << 2 << 2 << "..bbbbb..";
    QTest::newRow("bold, caret after its body") << "a **b** c" << 5 << 5 << "..bbbbb..";
    QTest::newRow("bold, caret after its markers") << "a **b** c" << 7 << 7 << "..bbbbb..";
    QTest::newRow("bold, no selection") << "a **b** c" << -1 << -1 << "..hhbhh..";
    // One end of the selection within the span is enough to show the markers; the next row has
    // both ends outside, and they stay hidden.
    QTest::newRow("bold, selection from inside to beyond") << "a **b** c" << 4 << 9 << "..bbbbb..";
    QTest::newRow("bold, selection around it") << "a **b** c" << 1 << 8 << "..hhbhh..";
    QTest::newRow("italic") << "*it* x" << -1 << -1 << "hiih..";
    QTest::newRow("bold italic") << "***a*** x" << 9 << 9 << "hhhxhhh..";
    // The outer two stars on each side are bold only; the inner star belongs to the italic text
    // within, so it shows as bold italic like the "a".
    QTest::newRow("bold italic, caret inside") << "***a*** x" << 3 << 3 << "bbxxxbb..";
    // The star gives way to a bullet wherever the caret is, as the next row shows. The space after
    // it is part of the marker and bold, and so is the indent two rows below.
    QTest::newRow("list marker") << "* x" << -1 << -1 << "*b.";
    QTest::newRow("list marker, caret on it") << "* x" << 1 << 1 << "*b.";
    QTest::newRow("indented list marker after a line") << "a\n  * x" << 0 << 0 << ".|bb*b.";
    QTest::newRow("reference") << "see [[A]]" << 0 << 0 << "....rrrrr";
    QTest::newRow("bold reference") << "**[[A]]**" << -1 << -1 << "hhrrrrrhh";
    QTest::newRow("block formula, caret inside") << "$$x^2$$\nabc" << 3 << 3 << ".......|...";
    QTest::newRow("block formula, caret after it") << "$$x^2$$\nabc" << 10 << 10 << "fhhhhhh|...";
    QTest::newRow("formula, caret at its end") << "$$x$$ b" << 5 << 5 << "..... .";
    // Unlike bold, a formula stays typeset when the selection starts in it and ends beyond it.
    QTest::newRow("formula, selection from inside to beyond") << "$$x$$ b" << 2 << 7 << "fhhhh..";
    QTest::newRow("empty formula") << "$$$$" << -1 << -1 << "....";
    QTest::newRow("empty formula, caret away") << "$$$$ x" << 6 << 6 << "......";
    // Only the first "$" holds the room of the formula; the rest of its source is hidden, on the
    // second line too.
    QTest::newRow("formula on two lines") << "$$a\nb$$\nc" << 9 << 9 << "fhh|hhh|.";
    // Without an image to show, whether still awaited or failed, the source stays readable,
    // markers included.
    QTest::newRow("formula still being typeset") << "$$pending$$ x" << -1 << -1 << ".............";
    QTest::newRow("formula that cannot be typeset") << "$$bad$$ x" << -1 << -1 << ".........";
    // One error in the markup leaves the whole content plain, not just the faulty part.
    QTest::newRow("content that does not parse") << "**a [[b**]]" << -1 << -1 << "...........";
}

void TestCardEditHighlighter::display()
{
    QFETCH(QString, content);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, shape);

    InkedFormulas formulas;
    Styled styled(content, start, end, &formulas);
    // The expected strings may use a space for a plain character, to keep them readable beside the
    // content; shape() itself writes only dots. The "::" is needed because the local variable
    // hides the function.
    QCOMPARE(::shape(styled.document), shape.replace(u' ', u'.'));
    QCOMPARE(styled.document.toPlainText(), content);
}

void TestCardEditHighlighter::hiddenTextTakesNoRoom_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("from"); // a hidden range
    QTest::addColumn<int>("to");

    QTest::newRow("bold markers") << "a **b** c" << 2 << 4;
    QTest::newRow("closing bold markers") << "a **b** c" << 5 << 7;
    QTest::newRow("italic markers") << "*it* x" << 0 << 1;
    // Starts at 3, not 2, because the first "$" is as wide as the formula and only what follows
    // takes no room.
    QTest::newRow("formula source") << "x $$a+b=c$$ y" << 3 << 11;
    QTest::newRow("formula source with Chinese") << "x $$\\text{中文}$$ y" << 3 << 15;
    // The emoji takes two UTF-16 units, 4 and 5, so the closing "$$" ends at 8.
    QTest::newRow("formula source with a surrogate pair") << "x $$😀$$ y" << 3 << 8;
}

void TestCardEditHighlighter::hiddenTextTakesNoRoom()
{
    QFETCH(QString, content);
    QFETCH(int, from);
    QFETCH(int, to);

    InkedFormulas formulas;
    Styled styled(content, -1, -1, &formulas);
    // Even a font one pixel high has some width, so equal positions at both ends show that the
    // widths in between add up to nothing.
    QCOMPARE(xAt(styled.document, to), xAt(styled.document, from));
}

void TestCardEditHighlighter::bulletStarIsAsWideAsABullet()
{
    Styled styled(QStringLiteral("* x"));
    QFont bold = styled.document.defaultFont();
    bold.setWeight(QFont::Bold);
    // The invisible star must take the width of the bold bullet drawn over it, or the text behind
    // it would not line up.
    QCOMPARE(xAt(styled.document, 1) - xAt(styled.document, 0),
             QFontMetricsF(bold).horizontalAdvance(QStringLiteral("\u2022")));
}

void TestCardEditHighlighter::formulaLinesMakeRoom_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("formula"); // its first "$"

    QTest::newRow("inline") << "x $$tall$$ y" << 2;
    QTest::newRow("block") << "x\n$$tall$$\ny" << 2;
}

// The line of a tall formula holds its ink; the "$" is as wide as its place.
void TestCardEditHighlighter::formulaLinesMakeRoom()
{
    QFETCH(QString, content);
    QFETCH(int, formula);

    InkedFormulas formulas;
    Styled styled(content, -1, -1, &formulas);
    // The result is used without a check, so each row must contain a formula that gets typeset.
    const DisplayRun run =
        *std::find_if(styled.highlighter.runs().cbegin(), styled.highlighter.runs().cend(),
                      [](const DisplayRun &run) { return run.kind == DisplayRun::Kind::Formula; });
    const std::optional<EditingFormula> placed = styled.highlighter.formulas().find(run);
    QVERIFY(placed);
    QCOMPARE(xAt(styled.document, formula + 1) - xAt(styled.document, formula), placed->advance);
    const QTextBlock block = styled.document.findBlock(formula);
    const QTextLine line = block.layout()->lineForTextPosition(formula - block.position());
    // For a display formula the total height of the line is what counts. An inline one shares the
    // baseline of the text, so the line needs enough room above and below it separately.
    if (placed->display) {
        QVERIFY(line.ascent() + line.descent() >= placed->inkHeight());
    } else {
        QVERIFY(line.ascent() >= placed->baseline - placed->inkTop);
        QVERIFY(line.descent() >= placed->inkBottom - placed->baseline);
    }
    // "tall" makes an image 60 high with 4 blank pixels at the top and at the bottom, so the ink
    // measures 52; room is made for the ink, not for the image.
    QCOMPARE(placed->inkHeight(), 60.0 - 8);
}

void TestCardEditHighlighter::finishedFormulasShowTypeset()
{
    InkedFormulas formulas;
    Styled styled(QStringLiteral("a\n$$later$$ x"), -1, -1, &formulas);
    const QString source = QStringLiteral(".|...........");
    QCOMPARE(shape(styled.document), source);
    formulas.ready = true;
    const QString id = styled.highlighter.formulas().id(styled.highlighter.runs().at(1));
    // The formula could be typeset by now, but news of a different one must not restyle it.
    styled.highlighter.formulaFinished(QStringLiteral("another formula"));
    QCOMPARE(shape(styled.document), source);
    styled.highlighter.formulaFinished(id);
    QCOMPARE(shape(styled.document), QStringLiteral(".|fhhhhhhhh.."));
}

// Moving the caret restyles only the lines whose display changes.
void TestCardEditHighlighter::selectionRestylesOnlyWhatChanged()
{
    Styled styled(QStringLiteral("one\ntwo **b**\nthree"), 0, 0);
    QSignalSpy restyles(&styled.document, &QTextDocument::contentsChange);
    styled.highlighter.setSelection(1, 1);
    QCOMPARE(restyles.size(), 0);
    // Position 9 lies between the two opening stars, which are at 8 and 9 on the second line.
    styled.highlighter.setSelection(9, 9); // the markers show
    QVERIFY(!restyles.isEmpty());
    for (const QList<QVariant> &restyle : std::as_const(restyles)) {
        // The first argument of the signal is the position of the change; block 1 is the line with
        // the bold text.
        QCOMPARE(styled.document.findBlock(restyle.at(0).toInt()).blockNumber(), 1);
    }
    QCOMPARE(shape(styled.document), QStringLiteral("...|....bbbbb|....."));
}

// A text item reports contentsChanged as a change of its text.
void TestCardEditHighlighter::restylingEmitsNoContentsChanged()
{
    InkedFormulas formulas;
    Styled styled(QStringLiteral("**b** $$later$$ x"), 0, 0, &formulas);
    QSignalSpy changes(&styled.document, &QTextDocument::contentsChanged);
    // 16 is beyond the formula, which ends at 15, so it can show typeset once it is ready.
    styled.highlighter.setSelection(16, 16);
    formulas.ready = true;
    styled.highlighter.formulaFinished(
        styled.highlighter.formulas().id(styled.highlighter.runs().at(4)));
    styled.highlighter.setStyle({QFont(), Qt::black, Qt::red, 2});
    styled.document.setTextWidth(200);
    styled.highlighter.updateTextWidth();
    QCOMPARE(changes.size(), 0);
    QCOMPARE(shape(styled.document), QStringLiteral("hhbhh.fhhhhhhhh.."));
}

void TestCardEditHighlighter::editsRestyleLinesAboveAndBelow_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("shape");

    // Inserting at 5 turns "b$" into "b$$", which completes the formula begun on the line above;
    // that line must change from source to typeset although it was not edited.
    QTest::newRow("closing a formula opened lines above") << "$$a\nb$ x" << 8 << 5 << "$"
                                                          << "fhh|hhh..";
    QTest::newRow("opening a formula closed lines below") << "x\n$a\nb$$\ny" << 0 << 2 << "$"
                                                          << ".|fhh|hhh|.";
    // The space splits the closing "$$", so both lines fall back to plain source.
    QTest::newRow("breaking a formula apart") << "$$a\nb$$\nc" << 9 << 6 << " "
                                              << "...|.. .|.";
}

// Only the edited lines are restyled by QSyntaxHighlighter itself; a formula
// the edit makes or breaks reaches into other lines.
void TestCardEditHighlighter::editsRestyleLinesAboveAndBelow()
{
    QFETCH(QString, content);
    QFETCH(int, caret);
    QFETCH(int, at);
    QFETCH(QString, inserted);
    QFETCH(QString, shape);

    InkedFormulas formulas;
    Styled styled(content, caret, caret, &formulas);
    styled.insert(at, inserted);
    QCOMPARE(::shape(styled.document), shape.replace(u' ', u'.'));
}

// A keystroke in a long text restyles its own line, not the text after it.
void TestCardEditHighlighter::typingRestylesOnlyTheEditedLine()
{
    QString content;
    for (int line = 0; line < 50; ++line) {
        content += QStringLiteral("* words **bold** [[ref]] $$x$$\n");
    }
    InkedFormulas formulas;
    Styled styled(content, 0, 0, &formulas);
    const int at = int(content.size() / 2) + 3;
    QSignalSpy changes(&styled.document, &QTextDocument::contentsChange);
    styled.insert(at, QStringLiteral("x"));
    QCOMPARE(changes.size(), 1); // the document's own, nothing restyled besides
    styled.remove(at, 1);
    QCOMPARE(changes.size(), 2);
}

// The display built at a change of the text is the one for the caret the
// text item reports right after it: typing does not restyle twice.
void TestCardEditHighlighter::caretFollowsTyping()
{
    Styled styled(QStringLiteral("a **b** c"), 9, 9);
    styled.insert(9, QStringLiteral("d"));
    // The highlighter moves its own caret past the inserted text, from 9 to 10, before anyone
    // reports it. The same position set again below therefore finds nothing to restyle.
    QCOMPARE(styled.highlighter.selectionStart(), 10);
    QSignalSpy restyles(&styled.document, &QTextDocument::contentsChange);
    styled.highlighter.setSelection(10, 10);
    QCOMPARE(restyles.size(), 0);
    styled.remove(9, 1); // backspace
    QCOMPARE(styled.highlighter.selectionStart(), 9);
    styled.highlighter.setSelection(4, 4);
    styled.insert(4, QStringLiteral("x")); // inside the bold span
    QCOMPARE(styled.highlighter.selectionEnd(), 5);
    QCOMPARE(shape(styled.document), QStringLiteral("..bbbbbb.."));
    QCOMPARE(styled.document.toPlainText(), QStringLiteral("a **xb** c"));
}

void TestCardEditHighlighter::rightToLeftTextShowsPlain()
{
    Styled styled(QStringLiteral("שלום **b**"));
    QVERIFY(!styled.highlighter.showsStyles());
    QCOMPARE(shape(styled.document), QStringLiteral(".........."));
    // Takes away the four Hebrew letters and the space. Until then they keep the whole text plain,
    // including the bold part after them.
    styled.remove(0, 5);
    QVERIFY(styled.highlighter.showsStyles());
    QCOMPARE(shape(styled.document), QStringLiteral("hhbhh"));
}

void TestCardEditHighlighter::styledOffShowsPlain()
{
    Styled styled(QStringLiteral("* **b**"));
    styled.highlighter.setStyled(false);
    QCOMPARE(shape(styled.document), QStringLiteral("......."));
    QVERIFY(styled.highlighter.runs().isEmpty());
    styled.highlighter.setStyled(true);
    QCOMPARE(shape(styled.document), QStringLiteral("*bhhbhh"));
}

// Styled at once and without contentsChanged, so a text item reports no
// change of its text; the delayed full highlight QSyntaxHighlighter plans
// when it is given a document does not come later either.
void TestCardEditHighlighter::textAlreadyThereIsStyledAtOnce()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("**b**"));
    // Created after the text is set, so that only signals caused by the styling are counted.
    QSignalSpy changes(&document, &QTextDocument::contentsChanged);
    CardEditHighlighter highlighter;
    highlighter.styleDocument(&document);
    QCOMPARE(shape(document), QStringLiteral("hhbhh"));
    // Gives the event loop time to run a delayed highlight, if one is still pending.
    QTest::qWait(20);
    QCOMPARE(changes.size(), 0);
}

void TestCardEditHighlighter::overlaysOfTheVisibleBand()
{
    QString content;
    for (int line = 0; line < 100; ++line) {
        content += QStringLiteral("* item $$x$$\n");
    }
    InkedFormulas formulas;
    Styled styled(content, -1, -1, &formulas);
    const auto box = [&styled](int block) {
        return styled.document.documentLayout()->blockBoundingRect(
            styled.document.findBlockByNumber(block));
    };
    EditingOverlayLayout layout(styled.document, styled.highlighter.runs(),
                                styled.highlighter.formulas(), styled.document.defaultFont());
    const QList<EditingOverlay> overlays = layout.build(box(10).top() + 1, box(11).bottom() - 1);
    QCOMPARE(overlays.size(), 4); // lines 10 and 11: a bullet and a formula each
    QCOMPARE(overlays.at(0).kind, EditingOverlay::Kind::Bullet);
    QCOMPARE(overlays.at(1).kind, EditingOverlay::Kind::Formula);
    const QTextBlock line = styled.document.findBlockByNumber(10);
    // "* item " has seven characters, so the first "$" of the formula is at offset 7. Its x counts
    // from the block, hence the block's left edge is added.
    QCOMPARE(overlays.at(1).box.x(), box(10).left() + xAt(styled.document, line.position() + 7));
    QCOMPARE(overlays.at(0).baseline, overlays.at(1).baseline);
    QVERIFY(overlays.at(0).box.top() >= line.layout()->position().y());
}

// Edits and caret moves in random markup restyle incrementally to exactly
// what styling the resulting text afresh shows, and never change the text.
void TestCardEditHighlighter::randomEditsMatchAFreshDisplay()
{
    const QList<QString> pieces = markupCorpus(80, 12, 7);
    const QStringList fragments = {
        QStringLiteral("$$"), QStringLiteral("\n"),     QStringLiteral("**"), QStringLiteral("*"),
        QStringLiteral("* "), QStringLiteral("[["),     QStringLiteral("]]"), QStringLiteral("x"),
        QStringLiteral(" "),  QStringLiteral("$$x$$\n")};
    // A fixed seed repeats the same edits in each run, so a failure can be reproduced.
    QRandomGenerator random(11);
    InkedFormulas formulas;
    for (const QString &start : pieces) {
        Styled styled(start, 0, 0, &formulas);
        // Receives the same edits without a highlighter and so tells what the text should be.
        QTextDocument unstyled;
        unstyled.setPlainText(start);
        for (int step = 0; step < 10; ++step) {
            const int length = int(styled.document.toPlainText().size());
            // The upper bound is exclusive, so the very end of the text can be chosen as well.
            const int at = int(random.bounded(length + 1));
            if (random.bounded(3) == 0) {
                styled.highlighter.setSelection(at, at);
                continue;
            }
            const QString inserted = fragments.at(random.bounded(int(fragments.size())));
            // Removes 0 to 3 characters but never reaches past the end: with length 10 and
            // position 9 it is 0 or 1, and at the end itself 0.
            const int removed = int(random.bounded(std::min(3, length - at) + 1));
            for (QTextDocument *document : {&styled.document, &unstyled}) {
                QTextCursor cursor(document);
                cursor.setPosition(at);
                cursor.setPosition(at + removed, QTextCursor::KeepAnchor);
                cursor.insertText(inserted);
            }
        }
        const QString text = styled.document.toPlainText();
        QCOMPARE(text, unstyled.toPlainText());
        // Takes over the selection as the highlighter has moved it through the edits; with any
        // other caret different markers could show, and the comparison would mean nothing.
        const Styled fresh(text, styled.highlighter.selectionStart(),
                           styled.highlighter.selectionEnd(), &formulas);
        QVERIFY2(shape(styled.document) == shape(fresh.document), qPrintable(escaped(text)));
    }
}

QTEST_MAIN(TestCardEditHighlighter)
#include "test_card_edit_highlighter.moc"
