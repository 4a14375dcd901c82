/*
 * Drives a CardText item in a real window with synthetic mouse and key input, and checks reference
 * clicks, copied markup, line limits and the layout of formulas. Each test calls show(), which
 * builds the scene around its content, then finds the item, its text editor and its document in
 * the object tree. Places to click or measure come from searching the displayed text for a
 * position and turning that into window coordinates. Formulas are typeset asynchronously, so tests
 * that depend on finished images call waitForFormulas() first.
 */
#include "text_view_support.h"
#include "ui/text/card_text_document.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickTextDocument>
#include <QQuickView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

namespace {

// A page of CardText items over a tap area, as a tile puts them.
const QByteArray scene = R"(
import QtQuick
import Vintrel

Rectangle {
    id: page
    property bool dark: false
    property string content
    property bool selectable: false
    property int maximumLineCount: 0
    property int pixelSize: 15
    property int clicksBelow: 0
    width: 1280
    height: column.height + 32
    color: dark ? "#303030" : "#FAFAFA"

    MouseArea {
        anchors.fill: parent
        onClicked: page.clicksBelow++
    }
    Column {
        id: column
        x: 16
        y: 16
        width: page.width - 32
        spacing: 16
        CardText {
            objectName: "text"
            width: parent.width
            content: page.content
            selectable: page.selectable
            maximumLineCount: page.maximumLineCount
            textColor: page.dark ? "#FFFFFF" : Qt.rgba(0, 0, 0, 0.87)
            accentColor: page.dark ? "#66BB6A" : "#4CAF50"
            font.pixelSize: page.pixelSize
            lineHeight: 1.5
        }
        Rectangle {
            width: parent.width
            height: 1
            color: "grey"
        }
        CardText {
            objectName: "tile"
            width: Math.min(parent.width, 360)
            content: page.content
            maximumLineCount: 3
            textColor: page.dark ? "#FFFFFF" : Qt.rgba(0, 0, 0, 0.87)
            accentColor: page.dark ? "#66BB6A" : "#4CAF50"
            font.pixelSize: 15
            lineHeight: 1.7
        }
    }
}
)";

// Returns the first descendant whose class is className or derives from it, or null if there is
// none. Matching by name reaches Qt Quick types without a public C++ header, and inherits() still
// matches when QML has put a generated subclass on top.
QObject *child(QObject *parent, const char *className)
{
    const QObjectList children = parent->findChildren<QObject *>();
    for (QObject *object : children) {
        if (object->inherits(className)) {
            return object;
        }
    }
    return nullptr;
}

QString screenshotFolder()
{
    // The macro has to expand to a string literal, because QStringLiteral builds its string at
    // compile time.
    return QStringLiteral(VINTREL_SCREENSHOT_DIR);
}

} // namespace

// Qt Test runs initTestCase() once at the start, and init() and cleanup() around each test and
// each of its data rows. A slot ending in _data fills the table for the slot it is named after, so
// the two must be renamed together. The helpers stay out of the slots section, or
// waitForFormulas() would be run as a test.
class TestCardText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void clickingAReferenceActivatesIt();
    void clicksBesideReferencesReachTheTile();
    void handCursorOverReferences();
    void copyGivesTheRawMarkup();
    void contextMenuSelectsAllAndCopies();
    void maximumLineCountCutsTheText();
    void formulasReplaceTheirSourceWhenTypeset();
    void formulasKeepTheirRoomWhileTypeset_data();
    void formulasKeepTheirRoomWhileTypeset();
    void formulasSitOnTheBaseline_data();
    void formulasSitOnTheBaseline();
    void wideFormulasScrollSideways_data();
    void wideFormulasScrollSideways();
    void screenshots_data();
    void screenshots();

private:
    void show(const QString &content, bool selectable = false);
    QQuickItem *text() const;
    QQuickItem *edit() const;
    CardTextDocument *document() const;
    int documentPosition(const QString &shown) const;
    QPoint pointAt(int position) const;
    void waitForFormulas() const;
    QQuickItem *menuItem(const QString &text) const;
    void saveScreenshot(const QString &name) const;

    // Declared before m_view and therefore destroyed after it, so the folder outlives the view.
    QTemporaryDir m_dataDirectory;
    std::unique_ptr<QQuickView> m_view;
};

// Runs before the first init(), so the setup is done before a view exists. If the check fails, Qt
// Test runs none of the tests.
void TestCardText::initTestCase()
{
    QVERIFY(m_dataDirectory.isValid());
    prepareTextViews(m_dataDirectory.path());
}

// Tests overwrite root properties such as width and height, which also removes their QML bindings,
// and clicksBelow adds up, so each run starts with a view of its own.
void TestCardText::init()
{
    m_view = makeTextView();
}

void TestCardText::cleanup()
{
    m_view.reset();
}

void TestCardText::show(const QString &content, bool selectable)
{
    QQmlComponent component(m_view->engine());
    // The QML comes from the string; the URL serves as its base address and as the name in error
    // messages.
    component.setData(scene, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    // Passed as initial properties, both values are in place before the component completes, so
    // CardText doesn't start with an empty text and change afterwards.
    QObject *root = component.createWithInitialProperties(
        {{QStringLiteral("content"), content}, {QStringLiteral("selectable"), selectable}});
    QVERIFY(root);
    m_view->setContent(component.url(), &component, root);
    m_view->show();
    // Mouse input, key input and window grabs need a window that is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

// The scene has two CardText items; the tests measure and click this one, while "tile", with its
// fixed limit of three lines, is there for the pictures.
QQuickItem *TestCardText::text() const
{
    return m_view->rootObject()->findChild<QQuickItem *>(QStringLiteral("text"));
}

QQuickItem *TestCardText::edit() const
{
    const QList<QQuickItem *> children = text()->findChildren<QQuickItem *>();
    for (QQuickItem *child : children) {
        if (child->inherits("QQuickTextEdit")) {
            return child;
        }
    }
    return nullptr;
}

CardTextDocument *TestCardText::document() const
{
    return text()->findChild<CardTextDocument *>();
}

// Searches the text as displayed, not the raw markup, and returns where the first match starts. In
// "see [[Card A]]" the word "Card" is at 6, since the brackets are shown and count; in "**x**
// $$x$$" the first "x" is at 0, since the asterisks are not. Text that isn't found gives -1.
int TestCardText::documentPosition(const QString &shown) const
{
    auto *textDocument = edit()->property("textDocument").value<QQuickTextDocument *>();
    return textDocument->textDocument()->find(shown).selectionStart();
}

// Gives a point in window coordinates, as QTest's mouse functions expect. positionToRectangle()
// returns the cursor's box, which stands at the left edge of the character at that position, so 4
// pixels are added to land on the character and not on the border with the one before.
QPoint TestCardText::pointAt(int position) const
{
    QRectF box;
    QMetaObject::invokeMethod(edit(), "positionToRectangle", Q_RETURN_ARG(QRectF, box),
                              Q_ARG(int, position));
    return edit()->mapToScene(box.center() + QPointF(4, 0)).toPoint();
}

void TestCardText::waitForFormulas() const
{
    // Until a formula is typeset, the document's HTML names a placeholder image for it. The macro
    // keeps the event loop running while it polls, so results can arrive; text without formulas
    // passes at once.
    QTRY_VERIFY_WITH_TIMEOUT(!document()->html().contains(QStringLiteral("placeholder_")), 30000);
    QTest::qWait(100); // images load and the text lays out again
}

void TestCardText::clickingAReferenceActivatesIt()
{
    show(QStringLiteral("see [[Card A]] and [[卡片]]"));
    QSignalSpy activated(text(), SIGNAL(referenceActivated(QString)));
    // The click lands on the first bracket, so the brackets are part of the clickable reference,
    // though the signal carries only the name between them.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, pointAt(documentPosition("[[卡片]]")));
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.at(0).at(0).toString(), QStringLiteral("卡片"));
    // The reference takes the click, so the MouseArea under the text must not count it as well.
    QCOMPARE(m_view->rootObject()->property("clicksBelow").toInt(), 0);
}

void TestCardText::clicksBesideReferencesReachTheTile()
{
    show(QStringLiteral("see [[Card A]]"));
    QSignalSpy activated(text(), SIGNAL(referenceActivated(QString)));
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, pointAt(0));
    QCOMPARE(activated.size(), 0);
    QCOMPARE(m_view->rootObject()->property("clicksBelow").toInt(), 1);
}

// The cursor shape is read from the hover handler inside CardText. It follows the mouse events
// with a delay, hence the retrying checks.
void TestCardText::handCursorOverReferences()
{
    show(QStringLiteral("see [[Card A]]"));
    QObject *hover = child(text(), "QQuickHoverHandler");
    QVERIFY(hover);
    const auto cursor = [hover] { return hover->property("cursorShape").value<Qt::CursorShape>(); };
    QTest::mouseMove(m_view.get(), pointAt(documentPosition("Card")));
    QTRY_COMPARE(cursor(), Qt::PointingHandCursor);
    QTest::mouseMove(m_view.get(), pointAt(1));
    QTRY_VERIFY(cursor() != Qt::PointingHandCursor);
}

void TestCardText::copyGivesTheRawMarkup()
{
    // The formula lacks a closing brace, so this also covers a source that TeX rejects: copying
    // must still return it unchanged.
    show(QStringLiteral("a **bold** and [[Card]] $$\\frac{a$$ end"), true);
    waitForFormulas();
    // The positions are looked up after the wait, when the document has its final content. The
    // selection starts at the displayed "bold", yet the copy is expected to include the asterisks
    // before it.
    const int from = documentPosition(QStringLiteral("bold"));
    const int to = documentPosition(QStringLiteral(" end"));
    QMetaObject::invokeMethod(edit(), "select", Q_ARG(int, from), Q_ARG(int, to));
    // The key sequence goes to the item with focus. The clipboard is cleared so that text from an
    // earlier test can't satisfy the comparison.
    edit()->forceActiveFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(m_view.get(), QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("**bold** and [[Card]] $$\\frac{a$$"));
}

// Searches from the window's content item because an open menu is shown in the window's overlay,
// outside the CardText item. Hidden items are passed over, so null also means that the menu has
// closed.
QQuickItem *TestCardText::menuItem(const QString &text) const
{
    const QList<QQuickItem *> items = m_view->contentItem()->findChildren<QQuickItem *>();
    for (QQuickItem *item : items) {
        if (item->inherits("QQuickMenuItem") && item->property("text").toString() == text &&
            item->isVisible()) {
            return item;
        }
    }
    return nullptr;
}

void TestCardText::saveScreenshot(const QString &name) const
{
    saveViewScreenshot(*m_view, screenshotFolder(), QStringLiteral("card-text"), name);
}

// Right-click opens a menu with "Copy" and "Select all"; copying what
// "Select all" selected gives the whole content with its markup.
void TestCardText::contextMenuSelectsAllAndCopies()
{
    const QString content = QStringLiteral("a **b** $$x$$\n* [[c]]");
    show(content, true);
    m_view->rootObject()->setProperty("height", 300); // room for the menu
    waitForFormulas();
    QGuiApplication::clipboard()->clear();
    const auto openMenu = [this] {
        QTest::mouseClick(m_view.get(), Qt::RightButton, {}, pointAt(1));
        // "opened" turns true once the menu has finished its opening transition, so the next click
        // meets an item that has stopped moving.
        QTRY_VERIFY(child(text(), "QQuickMenu") &&
                    child(text(), "QQuickMenu")->property("opened").toBool());
    };
    openMenu();
    QVERIFY(!menuItem(QStringLiteral("Copy"))->isEnabled()); // nothing selected yet
    saveScreenshot(QStringLiteral("menu"));
    const QPointF selectAll = menuItem(QStringLiteral("Select all"))
                                  ->mapToScene(menuItem("Select all")->boundingRect().center());
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, selectAll.toPoint());
    // Choosing an entry closes the menu, after which no visible "Copy" is left to find.
    QTRY_VERIFY(!menuItem(QStringLiteral("Copy")));
    saveScreenshot(QStringLiteral("selection"));
    // This right-click falls on selected text and has to keep the selection, or "Copy" would be
    // disabled again.
    openMenu();
    QQuickItem *copy = menuItem(QStringLiteral("Copy"));
    QVERIFY(copy->isEnabled());
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {},
                      copy->mapToScene(copy->boundingRect().center()).toPoint());
    QCOMPARE(QGuiApplication::clipboard()->text(), content);
}

// A limit of 0, the scene's default, means no limit. Nothing runs the event loop between setting a
// limit and checking it, so truncated() and the height have to be up to date as soon as the
// property changes.
void TestCardText::maximumLineCountCutsTheText()
{
    show(QStringLiteral("one\ntwo\nthree\nfour"));
    const qreal full = text()->height();
    QVERIFY(full > 0);
    QVERIFY(!document()->truncated());
    m_view->rootObject()->setProperty("maximumLineCount", 2);
    QVERIFY(document()->truncated());
    // The four lines are equally high, so two of them take exactly half the height.
    QCOMPARE(text()->height(), full / 2);
    QVERIFY(text()->clip());
    // A limit equal to the number of lines cuts nothing and must not count as truncation.
    m_view->rootObject()->setProperty("maximumLineCount", 4);
    QVERIFY(!document()->truncated());
    QCOMPARE(text()->height(), full);
}

void TestCardText::formulasReplaceTheirSourceWhenTypeset()
{
    show(QStringLiteral("x $$\\frac{a}{b}$$ y"));
    waitForFormulas();
    QVERIFY(document()->html().contains(QStringLiteral("image://formula/")));
    // One character now stands for the whole formula.
    const int image = documentPosition(QStringLiteral("\ufffc"));
    QCOMPARE(document()->rawText(image, image + 1), QStringLiteral("$$\\frac{a}{b}$$"));
}

void TestCardText::formulasKeepTheirRoomWhileTypeset_data()
{
    QTest::addColumn<QString>("content");
    // Each formula is new to this run, so none is typeset yet when shown.
    QTest::newRow("displayed fraction") << "above\n$$\\frac{\\partial u}{\\partial t}$$\nbelow";
    QTest::newRow("sum with limits") << "above\n$$\\sum_{k=1}^{m} k$$\nbelow";
    QTest::newRow("root in a sentence") << "the length $$\\sqrt{p^2+q^2}$$ of it\nbelow";
    QTest::newRow("matrix") << "$$\\begin{pmatrix} 1 & 0 \\\\ 0 & 1 \\end{pmatrix}$$\nbelow";
    QTest::newRow("long formula at the end of a line")
        << "sum $$a_1+a_2+a_3+a_4+a_5+a_6+a_7+a_8+a_9+a_{10}+a_{11}$$\nbelow";
}

// The line below a formula stays where it is when the formula arrives.
void TestCardText::formulasKeepTheirRoomWhileTypeset()
{
    QFETCH(QString, content);
    show(content);
    // The first measurement counts only if the formula is still a placeholder; with a finished
    // image, the test would compare the final layout with itself.
    QVERIFY(document()->html().contains(QStringLiteral("placeholder_")));
    const int below = pointAt(documentPosition(QStringLiteral("below"))).y();
    // The row's name becomes part of the file name, so "matrix" gives "matrix-typesetting" and
    // "matrix-typeset", and spaces turn into hyphens.
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    saveScreenshot(name + "-typesetting");
    waitForFormulas();
    saveScreenshot(name + "-typeset");
    // A timeout in waitForFormulas() ends only that helper, so the test checks for placeholders
    // itself.
    QVERIFY(!document()->html().contains(QStringLiteral("placeholder_")));
    // The line may move by up to 4 pixels either way: from 80 it may end anywhere from 76 to 84.
    QCOMPARE_LE(std::abs(pointAt(documentPosition(QStringLiteral("below"))).y() - below), 4);
}

// The lowest row of the text item with ink between two document positions,
// in a grabbed window.
int lowestInk(const QImage &picture, QQuickItem *edit, int from, int to)
{
    // The left edge of the character at a position, in scene coordinates. These index the picture
    // directly, which requires a grab with a device pixel ratio of 1.
    const auto x = [edit](int position) {
        QRectF box;
        QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, box),
                                  Q_ARG(int, position));
        return int(edit->mapToScene(box.topLeft()).x());
    };
    const QRectF area = edit->mapRectToScene(edit->boundingRect());
    // Stays -1 when no pixel is dark enough, which callers have to check for.
    int lowest = -1;
    // One column is left out at each side, where ink of the neighbouring characters can reach in.
    for (int column = x(from) + 1; column < x(to) - 1; ++column) {
        for (int row = int(area.top()); row < int(area.bottom()); ++row) {
            // Text in black at 87% over the light page comes out at a grey of about 33 and the
            // page itself at 250, so 100 keeps solid strokes and drops faint antialiased edges.
            if (qGray(picture.pixel(column, row)) < 100) {
                lowest = std::max(lowest, row);
            }
        }
    }
    return lowest;
}

void TestCardText::wideFormulasScrollSideways_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("narrow display formula") << "$$\\frac{a}{b}$$" << false;
    QTest::newRow("display formula wider than the column")
        << "$$a_1+a_2+a_3+a_4+a_5+a_6+a_7+a_8+a_9+a_{10}+a_{11}+a_{12}+a_{13}+a_{14}$$" << true;
}

// The text wraps at the column; a display formula wider than the column keeps
// its natural size, and only then does the text scroll sideways, as far as
// the formula's right edge.
void TestCardText::wideFormulasScrollSideways()
{
    QFETCH(QString, formula);
    QFETCH(bool, scrolls);
    // Sixty times "words " without the last space is 359 characters, so position 358, used below
    // for the last word, is its final "s".
    const QString paragraph = QStringLiteral("words ").repeated(60).trimmed();
    show(paragraph + u'\n' + formula);
    // The page keeps 16 pixels free on each side, which leaves a column of 268.
    m_view->rootObject()->setProperty("width", 300);
    waitForFormulas();
    const qreal column = text()->width();
    // A wide formula must not widen the editor, because the paragraph would then wrap at the
    // formula's width.
    QCOMPARE(edit()->width(), column);
    // The paragraph wraps: its last word lies below its first, inside the column.
    const QPointF firstWord = edit()->mapFromScene(QPointF(pointAt(0)));
    const QPointF lastWord = edit()->mapFromScene(QPointF(pointAt(int(paragraph.size()) - 1)));
    QVERIFY(lastWord.y() > firstWord.y() + 1);
    QVERIFY(lastWord.x() < column);

    const QRegularExpression image(QStringLiteral("<img [^>]*width=\"(\\d+)\""));
    const QRegularExpressionMatch match = image.match(document()->html());
    QVERIFY(match.hasMatch());
    const int formulaWidth = match.captured(1).toInt();
    // Checks the sample itself: the formula has to be wider or narrower than the column as its row
    // claims, or the scrolling checks below would prove nothing.
    QCOMPARE(formulaWidth > column, scrolls);
    auto *sideways = text()->findChild<QQuickItem *>(QStringLiteral("sidewaysScroll"));
    QVERIFY(sideways);
    QCOMPARE(sideways->property("interactive").toBool(), scrolls);
    const qreal contentWidth = sideways->property("contentWidth").toReal();
    if (scrolls) {
        QVERIFY(contentWidth >= formulaWidth);
        // A quarter of the column, 67 pixels here, is the most that may follow the formula's right
        // edge.
        QVERIFY(contentWidth <= formulaWidth + column / 4);
    } else {
        QCOMPARE(contentWidth, column);
    }
}

void TestCardText::formulasSitOnTheBaseline_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("text");    // document position of a text "x"
    QTest::addColumn<int>("formula"); // document position of the image of "$$x$$"

    // Positions count displayed characters, and a typeset formula counts as one. Here "x" is 0,
    // the space 1 and the image 2; in the row with the fraction, the fraction is 2, the next space
    // 3 and the second formula 4.
    QTest::newRow("plain line") << "x $$x$$ x" << 0 << 2;
    QTest::newRow("line with Chinese text") << "中x $$x$$ 文" << 1 << 3;
    QTest::newRow("line with a taller formula") << "x $$\\frac{a}{b}$$ $$x$$" << 0 << 4;
    QTest::newRow("bold text") << "**x** $$x$$" << 0 << 2;
    QTest::newRow("Chinese text wrapped onto another line")
        << "x $$x$$ "
           "中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中"
           "文中文中文中文"
        << 0 << 2;
}

// An inline formula "x" and the text's "x" end on the same row.
void TestCardText::formulasSitOnTheBaseline()
{
    QFETCH(QString, content);
    QFETCH(int, text);
    QFETCH(int, formula);

    show(content);
    // At this size a wrong baseline shifts the ink by more than the one pixel allowed below.
    m_view->rootObject()->setProperty("pixelSize", 48);
    waitForFormulas();
    const QImage picture = m_view->grabWindow();
    const int textBottom = lowestInk(picture, edit(), text, text + 1);
    const int formulaBottom = lowestInk(picture, edit(), formula, formula + 1);
    // Without ink both values would be -1, and their difference of 0 would pass the next check.
    QVERIFY(textBottom > 0);
    QVERIFY2(std::abs(formulaBottom - textBottom) <= 1,
             qPrintable(QStringLiteral("text %1, formula %2").arg(textBottom).arg(formulaBottom)));
}

void TestCardText::screenshots_data()
{
    // The shared rows have to provide an int column "width" and a bool column "dark", which
    // screenshots() fetches; each row's name becomes the name of its picture.
    addScreenshotRows();
}

// Pictures to look at, in the build folder: every markup element, wide and
// narrow, light and dark.
void TestCardText::screenshots()
{
    QFETCH(int, width);
    QFETCH(bool, dark);

    show(markupSample);
    m_view->rootObject()->setProperty("width", width);
    m_view->rootObject()->setProperty("dark", dark);
    waitForFormulas();
    saveScreenshot(QString::fromLatin1(QTest::currentDataTag()));
}

QTEST_MAIN(TestCardText)
#include "test_card_text.moc"
