/*
 * Drives the card editor through simulated clicks and key presses in a real window, then checks
 * the editor's controller, the stored cards and the router's depth. The services and two seeded
 * cards are set up once and shared by the whole run, while engine and window are built anew for
 * each test row. openEditor navigates to the page and waits until it can take input, so it comes
 * first in the tests. What the QML side does with a delay is awaited with the QTRY macros, whereas
 * the controller's own state is mostly compared at once.
 */
#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"
#include "engine_setup.h"
#include "quick_test_support.h"
#include "ui/editor/edited_card_controller.h"
#include "ui/shell/route_names.h"
#include "ui/shell/router.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// The editor screen in the application's window, typed into with the keyboard.
class TestEditCardScreen : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once before the tests, and init and cleanup around each test
    // function, or around each row where there is a _data slot.
    void initTestCase();
    void init();
    void cleanup();
    void typingANewCardSavesIt();
    void typedPairOpensSuggestionsAtTheCaret();
    void formattingBarFollowsContentFocus();
    void tagTypedAndLeftBecomesAChip();
    void undoButtonsFollowTheHistory();
    void existingCardOpensAsEdit();
    void suggestionsFollowTheKeys_data();
    void suggestionsFollowTheKeys();
    void formattingKeysShareTheOneHistory_data();
    void formattingKeysShareTheOneHistory();
    void saveKeysSaveFromEveryField_data();
    void saveKeysSaveFromEveryField();
    void titleKeysMoveBetweenFields_data();
    void titleKeysMoveBetweenFields();
    void tabMovesAlongTheFields_data();
    void tabMovesAlongTheFields();
    void escapeClosesSuggestionsBeforeLeaving_data();
    void escapeClosesSuggestionsBeforeLeaving();
    void pastedLineBreaksInTheTitleBecomeSpaces();
    void titleLinesAreOneAndAHalfApart();

private:
    QQuickItem *page() const;
    EditedCardController *editor() const;
    // Searches below the page that is current at the time of the call. Once the editor has been
    // left, the same name is looked up in another page.
    QQuickItem *item(const char *name) const { return findItem(page(), QLatin1String(name)); }
    void openEditor(const QVariantMap &options = {});
    void click(QQuickItem *target) { clickItem(m_window, target); }
    void pressKeys(const QList<QKeySequence> &keys);

    QTemporaryDir m_dataDir;
    // Fetched from the registry in initTestCase and not owned here. Cards stored through it
    // outlast a single test.
    KeloCardRepository *m_cards = nullptr;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Set in init together with the engine and valid only between init and cleanup.
    QQuickWindow *m_window = nullptr;
};

void TestEditCardScreen::initTestCase()
{
    QVERIFY(m_dataDir.isValid());
    // Set before the services start, so that code reading the variable finds the same value on
    // whichever desktop the tests run.
    qputenv("VINTREL_OS", "linux");
    startServicesIn(m_dataDir.path());
    m_cards = ServiceRegistry::instance().find<KeloCardRepository>();
    // Both titles begin with "Al", so typing that offers two suggestions and "Alph" leaves one.
    // The lower-case tags alpha and alps give the tag field something to suggest as well.
    for (const QString &title : {QStringLiteral("Alpha"), QStringLiteral("Alps")}) {
        KeloCard card;
        card.setTitle(title);
        card.setTags({title.toLower()});
        m_cards->createOrUpdateKeloCard(card);
    }
}

void TestEditCardScreen::init()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_window = showMainWindow(*m_engine, QSize(1280, 800));
    QVERIFY(m_window);
    m_cards->saveToStorage(KeloCard(), true);
}

void TestEditCardScreen::cleanup()
{
    // The router is a singleton and outlives the engine. Without the reset, the next row would
    // start with this row's route still open, and the checks for depth 1 and 2 would not hold.
    Router::instance().reset();
    m_engine.reset();
    m_window = nullptr;
}

QQuickItem *TestEditCardScreen::page() const
{
    // Looked up afresh on each call, because the current item changes whenever the router opens or
    // closes a page.
    auto *stack = m_window->findChild<QObject *>(QStringLiteral("pageStack"));
    return stack->property("currentItem").value<QQuickItem *>();
}

EditedCardController *TestEditCardScreen::editor() const
{
    // qobject_cast yields null when the page's controller is of another type. openEditor verifies
    // the result once, and the tests then use it without a check.
    return qobject_cast<EditedCardController *>(page()->property("controller").value<QObject *>());
}

// A failed check in here returns from this helper only; the calling test goes on.
void TestEditCardScreen::openEditor(const QVariantMap &options)
{
    Router::instance().toEditCardScreen(options);
    QTRY_COMPARE(page()->objectName(), QStringLiteral("editCardScreen"));
    QVERIFY(editor());
    // The page slides in; clicks land once it is in place (and once the
    // field the editor focuses after opening has the focus).
    auto *stack = m_window->findChild<QObject *>(QStringLiteral("pageStack"));
    QTRY_VERIFY(!stack->property("busy").toBool());
    // A new card waits for the title or the content to take the focus. The last condition ends the
    // wait for a card that is already saved, whether or not a field has the focus.
    QTRY_VERIFY(item("titleField")->hasActiveFocus() || item("contentEditor")->hasActiveFocus() ||
                !editor()->isUnsaved());
}

void TestEditCardScreen::typingANewCardSavesIt()
{
    openEditor();
    // No click is needed before typing the title of a new card.
    QVERIFY(item("titleField")->hasActiveFocus());
    typeText(m_window, QStringLiteral("Typed title"));
    click(item("contentEditor"));
    typeText(m_window, QStringLiteral("Some *content*"));
    QCOMPARE(editor()->card().title(), QStringLiteral("Typed title"));
    QCOMPARE(editor()->contentText(), QStringLiteral("Some *content*"));
    click(item("doneAction"));
    // Depth 1 means the editor has been left. The card is looked up after that, so the check reads
    // what was saved and not what is still being edited.
    QTRY_COMPARE(Router::instance().depth(), 1);
    QCOMPARE(m_cards->retrieveKeloCardByTitle(QStringLiteral("Typed title")).content(),
             QStringLiteral("Some *content*"));
}

void TestEditCardScreen::typedPairOpensSuggestionsAtTheCaret()
{
    openEditor();
    click(item("contentEditor"));
    // Typing [[ also inserts the closing ]], so the caret ends up between "Al" and the brackets
    // and further letters extend the reference.
    typeText(m_window, QStringLiteral("See [[Al"));
    QCOMPARE(editor()->contentText(), QStringLiteral("See [[Al]]"));
    QQuickItem *popup = item("referenceSuggestions");
    QTRY_VERIFY(popup->isVisible());
    QQuickItem *list = findItem(popup, QStringLiteral("referenceSuggestionList"));
    QTRY_COMPARE(list->property("count").toInt(), 2);
    // Below the caret's line, starting near the caret.
    QQuickItem *content = item("contentEditor");
    const QRectF caret = content->property("cursorRectangle").toRectF();
    // The caret rectangle is in the content field's coordinates, the popup's position in those of
    // its parent. Without the mapping, the two could not be compared.
    const QPointF caretBottom = content->mapToItem(popup->parentItem(), caret.bottomLeft());
    QVERIFY(popup->y() >= caretBottom.y());
    // The popup is expected 4 pixels left of the caret, give or take 2.
    QVERIFY(qAbs(popup->x() - (caretBottom.x() - 4)) < 2);

    // The reference now reads "Alph", which rules out Alps.
    typeText(m_window, QStringLiteral("ph"));
    QTRY_COMPARE(list->property("count").toInt(), 1);
    // The row can be hit only once the list has been laid out and the popup is fully unfolded; a
    // click sent earlier could miss it.
    QTRY_VERIFY(list->property("contentHeight").toReal() > 0);
    QTRY_COMPARE(popup->property("unfolded").toReal(), 1.0);
    QQuickItem *row = findItem(list, QStringLiteral("suggestionRow"));
    click(row);
    QCOMPARE(editor()->contentText(), QStringLiteral("See [[Alpha]]"));
    QTRY_COMPARE(content->property("text").toString(), QStringLiteral("See [[Alpha]]"));
    // "See " is 4 characters, [[ 2, Alpha 5 and ]] 2: position 13 is behind the closing brackets,
    // where typing can go on.
    QCOMPARE(content->property("cursorPosition").toInt(), 13);
    // Clicking a suggestion must not take the focus away from the content.
    QVERIFY(content->hasActiveFocus());
    QVERIFY(!popup->isVisible());
}

void TestEditCardScreen::formattingBarFollowsContentFocus()
{
    openEditor();
    QQuickItem *bar = item("formattingBar");
    // The bar is hidden by its opacity and stays in the item tree, so it can be found before it
    // shows.
    QTRY_COMPARE(bar->opacity(), 0.0);
    click(item("contentEditor"));
    QTRY_COMPARE(bar->opacity(), 1.0);
    typeText(m_window, QStringLiteral("word"));
    // Bold wraps what is selected: with the whole of "word" selected, the result is "**word**".
    QTest::keySequence(m_window, QKeySequence::SelectAll);
    click(findItem(bar, QStringLiteral("insertBold")));
    QCOMPARE(editor()->contentText(), QStringLiteral("**word**"));
    // The controller has the new text at once; the field takes it over from there, so this
    // comparison waits.
    QTRY_COMPARE(item("contentEditor")->property("text").toString(), QStringLiteral("**word**"));
    // The bar shows while the content has the focus. A button that took the focus would hide the
    // bar it belongs to.
    QVERIFY(item("contentEditor")->hasActiveFocus());
}

void TestEditCardScreen::tagTypedAndLeftBecomesAChip()
{
    openEditor();
    QQuickItem *tags = item("tagInput");
    click(findItem(tags, QStringLiteral("tagInputField")));
    typeText(m_window, QStringLiteral("idea"));
    // Until the field is left, the typed letters are pending input and not yet a tag.
    QCOMPARE(editor()->tagInputText(), QStringLiteral("idea"));
    // Moving the focus elsewhere is what turns the input into a tag; no Enter is pressed. The
    // field is then emptied for the next one.
    click(item("titleField"));
    QCOMPARE(editor()->tags(), QStringList{QStringLiteral("idea")});
    QTRY_COMPARE(findItem(tags, QStringLiteral("tagInputField"))->property("text").toString(),
                 QString());
}

void TestEditCardScreen::undoButtonsFollowTheHistory()
{
    openEditor();
    QQuickItem *undo = item("undoAction");
    QQuickItem *redo = item("redoAction");
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    click(item("contentEditor"));
    // The two letters are separate steps in the history, so one undo leaves "a" and not an empty
    // field.
    typeText(m_window, QStringLiteral("ab"));
    QTRY_VERIFY(undo->isEnabled());
    click(undo);
    QTRY_COMPARE(item("contentEditor")->property("text").toString(), QStringLiteral("a"));
    QVERIFY(redo->isEnabled());
    click(redo);
    QTRY_COMPARE(item("contentEditor")->property("text").toString(), QStringLiteral("ab"));
}

void TestEditCardScreen::existingCardOpensAsEdit()
{
    const KeloCard alpha = m_cards->retrieveKeloCardByTitle(QStringLiteral("Alpha"));
    // The card travels in the route options under the key "keloCard", wrapped as a KeloCardValue
    // so that a QVariant can carry it.
    openEditor({{QStringLiteral("keloCard"), QVariant::fromValue(KeloCardValue(alpha))}});
    auto *bar = page()->property("header").value<QQuickItem *>();
    QCOMPARE(bar->property("title").toString(), QStringLiteral("Edit"));
    QCOMPARE(item("titleField")->property("text").toString(), QStringLiteral("Alpha"));
}

// Sends the sequences one after the other, each as a complete key press with its modifiers.
void TestEditCardScreen::pressKeys(const QList<QKeySequence> &keys)
{
    for (const QKeySequence &key : keys) {
        QTest::keySequence(m_window, key);
    }
}

using Keys = QList<QKeySequence>;

void TestEditCardScreen::suggestionsFollowTheKeys_data()
{
    QTest::addColumn<Keys>("keys");
    // The suggestion chosen, by its row; -1: none, the text stays as typed.
    QTest::addColumn<int>("chosenRow");
    const QKeySequence down(Qt::Key_Down);
    const QKeySequence up(Qt::Key_Up);
    // The first row is preselected, so Enter works without an arrow key.
    QTest::newRow("Enter chooses the first") << Keys{Qt::Key_Return} << 0;
    QTest::newRow("Down, then Tab") << Keys{down, Qt::Key_Tab} << 1;
    // Two suggestions are offered, rows 0 and 1. Three Downs stay on row 1 and do not wrap round
    // to 0. Key_Enter is the key on the number pad, which must choose just as Key_Return does.
    QTest::newRow("Down stops at the last") << Keys{down, down, down, Qt::Key_Enter} << 1;
    QTest::newRow("Up stops at the first") << Keys{up, Qt::Key_Return} << 0;
    QTest::newRow("Down and back up") << Keys{down, up, Qt::Key_Return} << 0;
    QTest::newRow("Esc closes") << Keys{Qt::Key_Escape} << -1;
    const QKeySequence undo(Qt::CTRL | Qt::Key_Z);
    // Choosing a suggestion is a single step in the history: one undo turns the chosen title back
    // into "Al".
    QTest::newRow("Enter, then undo: as typed") << Keys{Qt::Key_Return, undo} << -1;
    QTest::newRow("Enter, undo, redo: chosen again")
        << Keys{Qt::Key_Return, undo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)} << 0;
}

void TestEditCardScreen::suggestionsFollowTheKeys()
{
    QFETCH(Keys, keys);
    QFETCH(int, chosenRow);
    openEditor();
    click(item("contentEditor"));
    typeText(m_window, QStringLiteral("See [[Al"));
    QQuickItem *list =
        findItem(item("referenceSuggestions"), QStringLiteral("referenceSuggestionList"));
    QTRY_COMPARE(list->property("count").toInt(), 2);
    // Copied before the keys are sent, since choosing or closing ends the offer. Taking the title
    // from this list also keeps the test independent of the order in which the two cards are
    // offered.
    const QVariantList offered = editor()->referenceSuggestions();
    pressKeys(keys);
    // Row -1 expects "See [[Al]]", the text as typed; any other row expects that suggestion's
    // title between the brackets.
    const QString chosen =
        chosenRow < 0 ? QStringLiteral("Al") : offered.at(chosenRow).value<KeloCardValue>().title();
    QCOMPARE(editor()->contentText(), QStringLiteral("See [[%1]]").arg(chosen));
    QVERIFY(!editor()->showingReferenceSuggestions());
    // Depth 2 means the editor is still open: Esc closed the suggestions without leaving the page,
    // and Enter did not save.
    QCOMPARE(Router::instance().depth(), 2);
    QVERIFY(item("contentEditor")->hasActiveFocus());
    // The field keeps no history of its own beside the editor's.
    QVERIFY(!item("contentEditor")->property("canUndo").toBool());
}

void TestEditCardScreen::formattingKeysShareTheOneHistory_data()
{
    // Each row pairs a formatting key with one of the two redo keys, so both redo keys are covered
    // without testing every combination.
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("formatted");
    QTest::addColumn<QKeySequence>("redo");
    const QKeySequence shiftZ(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    QTest::newRow("bold, Ctrl+Shift+Z")
        << QKeySequence(Qt::CTRL | Qt::Key_B) << "**word**" << shiftZ;
    QTest::newRow("italic, Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_I) << "*word*" << ctrlY;
    // A list item is marked at the start of its line and not on both sides, and a line break is
    // added after it.
    QTest::newRow("list, Ctrl+Shift+Z") << QKeySequence(Qt::CTRL | Qt::Key_L) << "* word\n"
                                        << shiftZ;
    QTest::newRow("reference, Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_K) << "[[word]]" << ctrlY;
    QTest::newRow("formula, Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_M) << "$$word$$" << ctrlY;
}

// A formatting key runs the bar's action; undo and redo by key step through
// the editor's history, which holds that action. Both redo keys redo on every
// desktop, whatever the platform's own redo keys are.
void TestEditCardScreen::formattingKeysShareTheOneHistory()
{
    QFETCH(QKeySequence, key);
    QFETCH(QString, formatted);
    QFETCH(QKeySequence, redo);
    openEditor();
    click(item("contentEditor"));
    typeText(m_window, QStringLiteral("word"));
    QTest::keySequence(m_window, QKeySequence::SelectAll);
    QTest::keySequence(m_window, key);
    QCOMPARE(editor()->contentText(), formatted);
    QTest::keySequence(m_window, QKeySequence(Qt::CTRL | Qt::Key_Z));
    // One undo takes away the whole formatting, for example both pairs of asterisks in "**word**",
    // and leaves the typed word.
    QCOMPARE(editor()->contentText(), QStringLiteral("word"));
    QVERIFY(editor()->canRedo());
    QTest::keySequence(m_window, redo);
    QCOMPARE(editor()->contentText(), formatted);
    QTRY_COMPARE(item("contentEditor")->property("text").toString(), formatted);
}

void TestEditCardScreen::saveKeysSaveFromEveryField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QKeySequence>("key");
    // QKeySequence::Save stands for the platform's own save shortcut. It is wrapped because the
    // column holds a QKeySequence and not the enum value.
    QTest::newRow("Ctrl+S in the content") << "contentEditor" << QKeySequence(QKeySequence::Save);
    QTest::newRow("Ctrl+Enter in the content")
        << "contentEditor" << QKeySequence(Qt::CTRL | Qt::Key_Return);
    QTest::newRow("Ctrl+Enter in the title")
        << "titleField" << QKeySequence(Qt::CTRL | Qt::Key_Return);
    QTest::newRow("Ctrl+S in the title") << "titleField" << QKeySequence(QKeySequence::Save);
}

void TestEditCardScreen::saveKeysSaveFromEveryField()
{
    QFETCH(QString, field);
    QFETCH(QKeySequence, key);
    openEditor();
    // The title is typed in every row, also when the key is pressed in the content, because the
    // saved card is looked up by it below.
    click(item("titleField"));
    typeText(m_window, QStringLiteral("Saved by key"));
    click(item(field.toLatin1().constData()));
    QTest::keySequence(m_window, key);
    // Saving also leaves the editor, which brings the depth back to 1.
    QTRY_COMPARE(Router::instance().depth(), 1);
    QCOMPARE(m_cards->retrieveKeloCardByTitle(QStringLiteral("Saved by key")).title(),
             QStringLiteral("Saved by key"));
    // The repository is shared by the rows. If the card stayed, the next row would find it and
    // pass even if its own key had saved nothing.
    m_cards->deleteKeloCardById(
        m_cards->retrieveKeloCardByTitle(QStringLiteral("Saved by key")).id());
}

void TestEditCardScreen::titleKeysMoveBetweenFields_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("focused");
    QTest::newRow("Tab to the content") << QKeySequence(Qt::Key_Tab) << "contentEditor";
    QTest::newRow("Enter to the content") << QKeySequence(Qt::Key_Return) << "contentEditor";
    // Qt reports Shift+Tab as a key of its own, Key_Backtab.
    QTest::newRow("Shift+Tab to the tags") << QKeySequence(Qt::Key_Backtab) << "tagInputField";
}

void TestEditCardScreen::titleKeysMoveBetweenFields()
{
    QFETCH(QKeySequence, key);
    QFETCH(QString, focused);
    openEditor();
    click(item("titleField"));
    typeText(m_window, QStringLiteral("Title"));
    QTest::keySequence(m_window, key);
    // The exact comparison also shows that the key was not typed into the title as a tab or a line
    // break.
    QCOMPARE(editor()->card().title(), QStringLiteral("Title"));
    QVERIFY(m_window->activeFocusItem());
    QCOMPARE(m_window->activeFocusItem()->objectName(), focused);
    QTest::keySequence(m_window, QKeySequence(Qt::Key_Backtab));
    // Going back from the content must return to the title. For the row that ends in the tags, the
    // place reached by the second Shift+Tab is left open.
    if (focused == QLatin1String("contentEditor")) {
        QVERIFY(item("titleField")->hasActiveFocus());
    }
}

// The field of the editor the item belongs to: parentInput, tagInput,
// titleField or contentEditor.
static QString fieldOf(QQuickItem *focused)
{
    static const QStringList fields{"parentInput", "tagInput", "titleField", "contentEditor"};
    for (QQuickItem *item = focused; item; item = item->parentItem()) {
        if (fields.contains(item->objectName())) {
            return item->objectName();
        }
    }
    return {};
}

void TestEditCardScreen::tabMovesAlongTheFields_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("to");

    const QKeySequence tab(Qt::Key_Tab);
    const QKeySequence backtab(Qt::Key_Backtab);
    // The order is parents, tags, title, content, checked one step at a time in both directions.
    QTest::newRow("parents, Tab") << "parentInput" << tab << "tagInput";
    QTest::newRow("tags, Tab") << "tagInput" << tab << "titleField";
    QTest::newRow("title, Tab") << "titleField" << tab << "contentEditor";
    QTest::newRow("content, Shift+Tab") << "contentEditor" << backtab << "titleField";
    QTest::newRow("title, Shift+Tab") << "titleField" << backtab << "tagInput";
    QTest::newRow("tags, Shift+Tab") << "tagInput" << backtab << "parentInput";
}

void TestEditCardScreen::tabMovesAlongTheFields()
{
    QFETCH(QString, from);
    QFETCH(QKeySequence, key);
    QFETCH(QString, to);
    openEditor();
    QQuickItem *start = item(qPrintable(from));
    // The parents and tags inputs are containers, and the focus belongs to the text field inside
    // them. The title and the content have no such child and are focused directly.
    if (auto *field = start->findChild<QQuickItem *>(QStringLiteral("tagInputField"))) {
        start = field;
    }
    // Focus is set directly instead of by a click, with the reason a real Tab would give. The wait
    // then makes sure the key below starts from the right field.
    start->forceActiveFocus(Qt::TabFocusReason);
    QTRY_COMPARE(fieldOf(m_window->activeFocusItem()), from);

    QTest::keySequence(m_window, key);

    QCOMPARE(fieldOf(m_window->activeFocusItem()), to);
    // Tab has to move the focus and must not be typed into a text that accepts it.
    QVERIFY(!editor()->card().content().contains(QLatin1Char('\t')));
    QVERIFY(!editor()->card().title().contains(QLatin1Char('\t')));
}

void TestEditCardScreen::escapeClosesSuggestionsBeforeLeaving_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("parents") << "parentInput";
    QTest::newRow("tags") << "tagInput";
}

// The first Esc closes the suggestions offered below the field, the next
// leaves the editor.
void TestEditCardScreen::escapeClosesSuggestionsBeforeLeaving()
{
    QFETCH(QString, input);
    openEditor();
    QQuickItem *inputItem = item(qPrintable(input));
    click(findItem(inputItem, QStringLiteral("tagInputField")));
    // The seeded tags alpha and alps begin with these letters, and so do the titles Alpha and Alps
    // apart from the case.
    typeText(m_window, QStringLiteral("al"));
    // In a pop-up: among the QObject children, not the items.
    auto *list = inputItem->findChild<QQuickItem *>(QStringLiteral("tagInputSuggestions"));
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());

    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_VERIFY(!list->isVisible());
    // The editor must still be open after the first Esc, or the second would have nothing to
    // prove.
    QCOMPARE(Router::instance().depth(), 2);

    QTest::keyClick(m_window, Qt::Key_Escape);
    QTRY_COMPARE(Router::instance().depth(), 1);
}

void TestEditCardScreen::pastedLineBreaksInTheTitleBecomeSpaces()
{
    openEditor();
    click(item("titleField"));
    // The title may wrap but holds no line breaks of its own, so a pasted one is replaced by a
    // space.
    QGuiApplication::clipboard()->setText(QStringLiteral("two\nlines"));
    QTest::keySequence(m_window, QKeySequence::Paste);
    QCOMPARE(item("titleField")->property("text").toString(), QStringLiteral("two lines"));
    QCOMPARE(editor()->card().title(), QStringLiteral("two lines"));
    // "two lines" has 9 characters: the caret stands at the end of the pasted text, even though
    // that text was altered.
    QCOMPARE(item("titleField")->property("cursorPosition").toInt(), 9);
}

void TestEditCardScreen::titleLinesAreOneAndAHalfApart()
{
    openEditor();
    QQuickItem *title = item("titleField");
    // Measured while the title is a single line. It serves as the share of the height that does
    // not depend on the distance between lines.
    const qreal oneLine = title->property("contentHeight").toReal();
    title->setProperty("text", QStringLiteral("word ").repeated(200));
    const qreal lineCount = title->property("lineCount").toInt();
    // Shows that the text really wrapped. It also keeps the divisor below away from zero and
    // spreads rounding over several lines.
    QVERIFY(lineCount > 3);
    const qreal pixelSize = title->property("font").value<QFont>().pixelSize();
    // Each line after the first adds one line distance to the height. With a 20 pixel font, a
    // first line of 24 and 5 lines in 144 pixels, this gives (144 - 24) / 4 = 30, which is 1.5
    // times 20.
    const qreal lineDistance =
        (title->property("contentHeight").toReal() - oneLine) / (lineCount - 1);
    // Half a pixel is allowed for rounding, and a failure prints the distance measured.
    QVERIFY2(qAbs(lineDistance - 1.5 * pixelSize) < 0.5, qPrintable(QString::number(lineDistance)));
}

VINTREL_QUICK_TEST_MAIN(TestEditCardScreen)
#include "test_edit_card_screen.moc"
