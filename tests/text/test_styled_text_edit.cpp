/*
 * Drives a StyledTextEdit in a real window with keys, clicks and property writes, then compares
 * where text positions lie with the overlays its document lists and with the pixels drawn. A test
 * starts with show(), which loads the scene into the view made by init(); the other helpers reach
 * the item through that view and need the scene in place. Positions count characters of the
 * source, hidden markers included, so numbers such as 7 or 22 come from counting the markup
 * string. Formulas arrive from the background, so tests wait for them before measuring.
 */
#include "text_view_support.h"
#include "ui/text/card_editing_document.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Every element of the markup, for looking at; the caret goes into the
// bold span of the first line.
const QString sample =
    markupSample + QStringLiteral("\nThe caret in $$\\sqrt{x}$$ shows its source.");

// The editor as a screen puts it: a StyledTextEdit in a Flickable.
const QByteArray scene = R"(
import QtQuick
import Vintrel

Rectangle {
    id: page
    property bool dark: false
    property int pixelSize: 15
    width: 1280
    height: 800
    color: dark ? "#303030" : "#FAFAFA"

    Flickable {
        id: flickable
        objectName: "flickable"
        anchors.fill: parent
        anchors.margins: 16
        contentHeight: edit.height
        clip: true

        StyledTextEdit {
            id: edit
            objectName: "edit"
            width: flickable.width
            focus: true
            color: page.dark ? "#FFFFFF" : Qt.rgba(0, 0, 0, 0.87)
            selectionColor: Qt.rgba(accentColor.r, accentColor.g, accentColor.b, 0.3)
            selectedTextColor: color
            accentColor: page.dark ? "#66BB6A" : "#4CAF50"
            font.family: S.cardContent.family
            font.pixelSize: page.pixelSize
            font.letterSpacing: S.cardContent.letterSpacing
            lineHeight: 1.5
            viewportTop: flickable.contentY
            viewportHeight: flickable.height
        }
    }
}
)";

QString screenshotFolder()
{
    // The macro has to be a string literal set by the build, since QStringLiteral needs its
    // argument at compile time.
    return QStringLiteral(VINTREL_SCREENSHOT_DIR);
}

} // namespace

// Qt Test runs initTestCase() once, and init() and cleanup() around each test and each data row. A
// slot ending in _data supplies the rows of the test it is named after.
class TestStyledTextEdit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void typingShowsMarkersOnlyAroundTheCaret();
    void displayChangesAreNoTextChanges();
    void linesAreSpacedWithoutUndoSteps();
    void pastedLinesAreSpacedAndUndoneInOneStep();
    void formulasAreTypesetOverTheirSource();
    void clickingAFormulaShowsItsSource();
    void formulasSitOnTheBaseline();
    void overlaysOnlyInTheViewport();
    void rightToLeftTextShowsPlain();
    void screenshots_data();
    void screenshots();

private:
    void show(const QString &text);
    void type(const QString &text) const;
    QQuickItem *edit() const;
    CardEditingDocument *document() const;
    EditingOverlayModel *overlays() const;
    QRectF rectangleAt(int position) const;
    int overlayCount(const QString &kind) const;
    QRectF overlayBox(int row) const;
    void waitForFormulas(int count) const;
    void waitForAllFormulas() const;
    void saveScreenshot(const QString &name) const;
    int lowestInk(const QImage &picture) const;

    // Lives as long as the test object, so the folder outlasts the views; QTemporaryDir removes it
    // on destruction.
    QTemporaryDir m_dataDirectory;
    // Replaced for each test, so no text, caret or undo history carries over to the next.
    std::unique_ptr<QQuickView> m_view;
};

void TestStyledTextEdit::initTestCase()
{
    QVERIFY(m_dataDirectory.isValid());
    // Comes before init() makes the first view, because the style and the environment have to be
    // set before QML is loaded.
    prepareTextViews(m_dataDirectory.path());
}

void TestStyledTextEdit::init()
{
    m_view = makeTextView();
}

void TestStyledTextEdit::cleanup()
{
    m_view.reset();
}

void TestStyledTextEdit::show(const QString &text)
{
    QQmlComponent component(m_view->engine());
    component.setData(scene, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    QObject *root = component.create();
    QVERIFY(root);
    // The view sizes itself to the root item, so the scene's 1280 by 800 becomes the window size.
    m_view->setContent(component.url(), &component, root);
    edit()->setProperty("text", text);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // An item has active focus only in an active window, so activation is waited for before the
    // focus is forced; typed keys depend on both.
    m_view->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    edit()->forceActiveFocus();
    // Checks the overlay model's signals and indexes on every change for the rest of the test and
    // reports a violation as a test failure. The edit item is its parent and so ends its life.
    new QAbstractItemModelTester(overlays(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 edit());
}

// Sends one key click per character, so the text passes through the editor's own key handling and
// undo history, unlike setting the text property. Only Latin-1 characters survive the conversion;
// other scripts are set through show().
void TestStyledTextEdit::type(const QString &text) const
{
    for (const QChar character : text) {
        if (character == u'\n') {
            QTest::keyClick(m_view.get(), Qt::Key_Return);
        } else {
            QTest::keyClick(m_view.get(), character.toLatin1());
        }
    }
}

QQuickItem *TestStyledTextEdit::edit() const
{
    return m_view->rootObject()->findChild<QQuickItem *>(QStringLiteral("edit"));
}

CardEditingDocument *TestStyledTextEdit::document() const
{
    return edit()->findChild<CardEditingDocument *>();
}

EditingOverlayModel *TestStyledTextEdit::overlays() const
{
    return document()->overlays();
}

QRectF TestStyledTextEdit::rectangleAt(int position) const
{
    QRectF box;
    // Called by name through the meta-object, as the item is known here only as a QQuickItem. The
    // box is in the item's own coordinates and stays empty if the call fails.
    QMetaObject::invokeMethod(edit(), "positionToRectangle", Q_RETURN_ARG(QRectF, box),
                              Q_ARG(int, position));
    return box;
}

int TestStyledTextEdit::overlayCount(const QString &kind) const
{
    int count = 0;
    for (int row = 0; row < overlays()->rowCount(); ++row) {
        // The comparison yields 0 or 1, so the sum is the number of rows of that kind.
        count += overlays()->index(row).data(EditingOverlayModel::KindRole).toString() == kind;
    }
    return count;
}

// In the TextEdit's coordinates, as the overlay items stand.
QRectF TestStyledTextEdit::overlayBox(int row) const
{
    const QModelIndex index = overlays()->index(row);
    // The model's positions leave out the padding; adding it makes the box comparable with
    // rectangleAt().
    return QRectF(
        index.data(EditingOverlayModel::XRole).toReal() + edit()->property("leftPadding").toReal(),
        index.data(EditingOverlayModel::YRole).toReal() + edit()->property("topPadding").toReal(),
        index.data(EditingOverlayModel::WidthRole).toReal(),
        index.data(EditingOverlayModel::HeightRole).toReal());
}

// MathJax loads once per engine and typesets in the background.
void TestStyledTextEdit::waitForFormulas(int count) const
{
    QTRY_COMPARE_WITH_TIMEOUT(overlayCount(QStringLiteral("formula")), count, 30000);
    QTest::qWait(100); // images load and the text lays out again
}

// Until no more formulas arrive.
void TestStyledTextEdit::waitForAllFormulas() const
{
    int count = -1;
    // Stops once two readings 300 ms apart agree on a count above zero. Zero does not end the
    // wait, as typesetting may not have begun; after 100 rounds, about 30 seconds, it goes on
    // without failing.
    for (int round = 0; round < 100 && (count <= 0 || count != overlayCount("formula")); ++round) {
        count = overlayCount(QStringLiteral("formula"));
        QTest::qWait(300);
    }
}

void TestStyledTextEdit::saveScreenshot(const QString &name) const
{
    saveViewScreenshot(*m_view, screenshotFolder(), QStringLiteral("styled-text-edit"), name);
}

// The lowest row of the window with dark ink over the TextEdit.
int TestStyledTextEdit::lowestInk(const QImage &picture) const
{
    // Cut to the picture, because the item can be taller than the window and pixel() needs
    // coordinates inside the image. Scene units are taken as pixels, which holds at a device pixel
    // ratio of 1.
    const QRect area = edit()->mapRectToScene(edit()->boundingRect()).toRect() & picture.rect();
    for (int row = area.bottom(); row >= area.top(); --row) {
        for (int column = area.left(); column <= area.right(); ++column) {
            // The light scene's text, black at 0.87 over #FAFAFA, has a grey value of about 33,
            // while the background has 250 and the green accent about 126, so 100 picks out the
            // text.
            if (qGray(picture.pixel(column, row)) < 100) {
                return row;
            }
        }
    }
    return -1;
}

// Hidden markers take no room: the positions around them share their x.
void TestStyledTextEdit::typingShowsMarkersOnlyAroundTheCaret()
{
    show(QString());
    type(QStringLiteral("a **b** c"));
    QCOMPARE(edit()->property("text").toString(), QStringLiteral("a **b** c"));
    // In "a **b** c" the opening marker fills positions 2 to 4 and the closing one 5 to 7. Typing
    // left the caret at 9, outside the span, so both have no width.
    QCOMPARE(rectangleAt(4).x(), rectangleAt(2).x());
    QCOMPARE(rectangleAt(7).x(), rectangleAt(5).x());
    // Position 5 is just behind the "b" and still touches the bold span, so both pairs of markers
    // appear, not only the nearer one.
    edit()->setProperty("cursorPosition", 5);
    QVERIFY(rectangleAt(4).x() > rectangleAt(2).x() + 4);
    QVERIFY(rectangleAt(7).x() > rectangleAt(5).x() + 4);
    QTest::keyClick(m_view.get(), Qt::Key_End);
    QCOMPARE(rectangleAt(4).x(), rectangleAt(2).x());
    type(QStringLiteral("\n* x"));
    QCOMPARE(overlayCount(QStringLiteral("bullet")), 1);
    const QRectF bullet = overlayBox(0);
    // The first line has 9 characters and a line break, so the second starts at 10, where the
    // bullet stands in for the "*".
    QCOMPARE(bullet.x(), rectangleAt(10).x());
    QVERIFY(bullet.y() >= rectangleAt(10).y() && bullet.bottom() <= rectangleAt(10).bottom());
}

// The TextEdit reports a change of its text only when the text changed, not
// when its display did.
void TestStyledTextEdit::displayChangesAreNoTextChanges()
{
    show(QStringLiteral("**a** $$x$$\nline two"));
    // The formula has to be in place before the spy starts, so that its arrival is not part of
    // what is measured here.
    waitForFormulas(1);
    QSignalSpy textChanges(edit(), SIGNAL(textChanged()));
    edit()->setProperty("cursorPosition", 2);  // markers shown
    edit()->setProperty("cursorPosition", 8);  // formula source shown
    edit()->setProperty("cursorPosition", 14); // all hidden again
    edit()->setProperty("lineHeight", 2.0);
    edit()->setProperty("accentColor", QColor(Qt::red));
    edit()->setProperty("styled", false);
    edit()->setProperty("styled", true);
    edit()->setProperty("width", 300);
    QTest::qWait(50);
    QCOMPARE(textChanges.size(), 0);
    QVERIFY(!edit()->property("canUndo").toBool());
    // A real edit must still be reported, exactly once; this shows that the zero above does not
    // come from a silenced signal.
    QTest::keyClick(m_view.get(), Qt::Key_X);
    QCOMPARE(textChanges.size(), 1);
    edit()->setProperty("text", QStringLiteral("* a new **text**\n$$y$$"));
    QCOMPARE(textChanges.size(), 2);
    // The new formula arrives after the text was set and changes only the display, so the count
    // stays at 2.
    waitForFormulas(1);
    QCOMPARE(textChanges.size(), 2);
    QVERIFY(!edit()->property("canUndo").toBool());
}

// Lines stand lineHeight times the pixel size apart, and setting that is no
// step in the TextEdit's undo history.
void TestStyledTextEdit::linesAreSpacedWithoutUndoSteps()
{
    show(QStringLiteral("one\ntwo\nthree"));
    const qreal distance = 1.5 * 15;
    QCOMPARE(rectangleAt(4).y() - rectangleAt(0).y(), distance);
    QVERIFY(!edit()->property("canUndo").toBool());
    edit()->setProperty("cursorPosition", 3);
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    type(QStringLiteral("new"));
    // The text is now "one\nnew\ntwo": "new" starts at 4 and "two" at 8. The line made by the
    // Return key must get the same spacing as those set at the start.
    QCOMPARE(rectangleAt(8).y() - rectangleAt(4).y(), distance); // "two" below "new"
    QMetaObject::invokeMethod(edit(), "undo");                   // the typing
    QMetaObject::invokeMethod(edit(), "undo");                   // the line break
    QCOMPARE(edit()->property("text").toString(), QStringLiteral("one\ntwo\nthree"));
    // Two undos empty the history, so spacing the new line added no step of its own.
    QVERIFY(!edit()->property("canUndo").toBool());
    QCOMPARE(rectangleAt(4).y() - rectangleAt(0).y(), distance);
    const qreal height = edit()->property("contentHeight").toReal();
    const int lastRow = lowestInk(m_view->grabWindow());
    edit()->setProperty("lineHeight", 2.0);
    QCOMPARE(rectangleAt(4).y() - rectangleAt(0).y(), 2.0 * 15);
    // The TextEdit measured itself again, and drew the lines anew, without a
    // change of its text.
    QCOMPARE(edit()->property("contentHeight").toReal(), height + 3 * 0.5 * 15);
    // Only the two lines above push the last one down, by 15 pixels; its own extra room does not
    // move its ink.
    QCOMPARE(lowestInk(m_view->grabWindow()), lastRow + 2 * 0.5 * 15);
}

void TestStyledTextEdit::pastedLinesAreSpacedAndUndoneInOneStep()
{
    show(QStringLiteral("one"));
    edit()->setProperty("cursorPosition", 3);
    QGuiApplication::clipboard()->setText(QStringLiteral("\npasted\nlines"));
    QMetaObject::invokeMethod(edit(), "paste");
    QCOMPARE(edit()->property("text").toString(), QStringLiteral("one\npasted\nlines"));
    // "pasted" starts at 4 and "lines" at 11, so this measures the distance between two lines that
    // both came from the clipboard.
    QCOMPARE(rectangleAt(11).y() - rectangleAt(4).y(), 1.5 * 15);
    QMetaObject::invokeMethod(edit(), "undo");
    QCOMPARE(edit()->property("text").toString(), QStringLiteral("one"));
    QVERIFY(!edit()->property("canUndo").toBool());
}

void TestStyledTextEdit::formulasAreTypesetOverTheirSource()
{
    show(QStringLiteral("* item $$x^2$$ end\n$$\\frac{a}{b}$$"));
    waitForFormulas(2);
    QCOMPARE(overlayCount(QStringLiteral("bullet")), 1);
    // Rows follow the order in the text: 0 is the bullet, 1 the inline formula, 2 the block
    // formula. The inline source runs from position 7 to 14.
    const QRectF inlineFormula = overlayBox(1);
    QCOMPARE(inlineFormula.x(), rectangleAt(7).x());
    // The "$" that makes room is as wide as the formula; the rest takes none.
    QCOMPARE(rectangleAt(8).x() - rectangleAt(7).x(), inlineFormula.width());
    QCOMPARE(rectangleAt(14).x(), rectangleAt(8).x());
    // The block formula is centred.
    const QRectF blockFormula = overlayBox(2);
    // Half the item's width; the tolerance of 2 pixels leaves room for rounding.
    const qreal middle = edit()->property("width").toReal() / 2;
    QVERIFY(qAbs(blockFormula.center().x() - middle) < 2);
    QCOMPARE(edit()->property("text").toString(),
             QStringLiteral("* item $$x^2$$ end\n$$\\frac{a}{b}$$"));
}

// Overlays take no input: a click on a formula puts the caret into its
// source, which then shows.
void TestStyledTextEdit::clickingAFormulaShowsItsSource()
{
    show(QStringLiteral("before $$\\frac{a}{b}$$ after"));
    waitForFormulas(1);
    const QPointF centre = edit()->mapToScene(overlayBox(0).center());
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centre.toPoint());
    const int caret = edit()->property("cursorPosition").toInt();
    // The source "$$\frac{a}{b}$$" is 15 characters long and starts at 7, so 7 and 22 are the
    // positions at its two ends.
    QVERIFY2(caret >= 7 && caret <= 22, qPrintable(QString::number(caret)));
    QTRY_COMPARE(overlayCount(QStringLiteral("formula")), 0);
    QVERIFY(rectangleAt(22).x() - rectangleAt(7).x() > 50); // the source shows
}

// The lowest row with ink between two x positions of the window.
int lowestInkBetween(const QImage &picture, int from, int to, const QRectF &area)
{
    int lowest = -1;
    for (int column = from; column < to; ++column) {
        for (int row = int(area.top()); row < int(area.bottom()); ++row) {
            if (qGray(picture.pixel(column, row)) < 100) {
                lowest = std::max(lowest, row);
            }
        }
    }
    return lowest;
}

// An inline formula "x" ends on the same row as the text's "x".
void TestStyledTextEdit::formulasSitOnTheBaseline()
{
    show(QStringLiteral("x $$x$$ x"));
    // At 48 pixels a formula set too high or too low is off by more than the one row of rounding
    // allowed below.
    m_view->rootObject()->setProperty("pixelSize", 48);
    // The end of the text, two characters past the formula, so that its source stays hidden.
    edit()->setProperty("cursorPosition", 9);
    waitForFormulas(1);
    const QImage picture = m_view->grabWindow();
    const QRectF area = edit()->mapRectToScene(edit()->boundingRect());
    const auto sceneX = [this](qreal x) { return int(edit()->mapToScene(QPointF(x, 0)).x()); };
    const QRectF formula = overlayBox(0);
    // One pixel is left out at each side to keep the edges of neighbouring glyphs from counting.
    const int text = lowestInkBetween(picture, sceneX(rectangleAt(0).x()) + 1,
                                      sceneX(rectangleAt(1).x()) - 1, area);
    const int typeset =
        lowestInkBetween(picture, sceneX(formula.left()) + 1, sceneX(formula.right()) - 1, area);
    // Guards the comparison: if nothing had been drawn, both values would be -1 and would agree.
    QVERIFY(text > 0);
    QVERIFY2(std::abs(typeset - text) <= 1,
             qPrintable(QStringLiteral("text %1, formula %2").arg(text).arg(typeset)));
}

void TestStyledTextEdit::overlaysOnlyInTheViewport()
{
    QString text;
    for (int line = 0; line < 200; ++line) {
        text += QStringLiteral("* line %1 **bold**\n").arg(line);
    }
    show(text);
    const int visible = overlayCount(QStringLiteral("bullet"));
    // The margins leave 768 pixels, about 34 lines of 22.5; the wide limits allow for lines kept
    // just outside the view.
    QVERIFY(visible > 10 && visible < 60); // about 800 / 22.5 lines
    QQuickItem *flickable = m_view->rootObject()->findChild<QQuickItem *>("flickable");
    flickable->setProperty("contentY", 2000);
    QVERIFY(qAbs(overlayCount(QStringLiteral("bullet")) - visible) <= 1);
    const QRectF first = overlayBox(0);
    // The first overlay must be of the line at the new top edge: it reaches down to 2000 or
    // further and starts at most one line below it.
    QVERIFY(first.bottom() >= 2000 && first.top() <= 2000 + 22.5);
}

void TestStyledTextEdit::rightToLeftTextShowsPlain()
{
    show(QStringLiteral("שלום **עולם** $$x$$"));
    QVERIFY(!edit()->property("showsStyles").toBool());
    QCOMPARE(overlays()->rowCount(), 0);
    // The opening "**" lies between 5 and 7. The test is for inequality, as x falls along
    // right-to-left text.
    QVERIFY(rectangleAt(7).x() != rectangleAt(5).x()); // the markers show
}

void TestStyledTextEdit::screenshots_data()
{
    addScreenshotRows();
}

// Pictures to look at, in the build folder: the caret in the first bold span
// and in the last formula, whose markers and source show.
void TestStyledTextEdit::screenshots()
{
    QFETCH(int, width);
    QFETCH(bool, dark);

    show(sample);
    m_view->rootObject()->setProperty("width", width);
    m_view->rootObject()->setProperty("dark", dark);
    // Inside "Bold", which starts at 2, so the first line is pictured with its markers.
    edit()->setProperty("cursorPosition", 4);
    waitForAllFormulas();
    saveScreenshot(QString::fromLatin1(QTest::currentDataTag()));
    const int formula = int(sample.lastIndexOf(QStringLiteral("$$\\sqrt")));
    // Selects "sqrt", which follows "$$\" and so starts 3 characters in. The selection puts the
    // caret into the formula, whose source then shows in the second picture.
    QMetaObject::invokeMethod(edit(), "select", Q_ARG(int, formula + 3), Q_ARG(int, formula + 7));
    QTest::qWait(100);
    saveScreenshot(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral("-selection"));
}

// Creates a GUI application, which the windows and the clipboard need. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestStyledTextEdit)
#include "test_styled_text_edit.moc"
