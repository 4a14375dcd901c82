/*
 * Drives the card editor's controller through whole editing sessions with no screen. A test builds
 * a CardFixture with its repository, opens an editor on it, reports edits the way a content field
 * would, and then checks the controller's state, its signals, the stored cards and the cached
 * copy. The controller may rewrite the text it is given, so the helpers ask it for text and caret
 * before an edit instead of keeping their own. Changes from outside go through a second connection
 * to the fixture's database file. Functions ending in _data supply the rows, and Qt Test runs the
 * function of the same name once per row.
 */
#include "cards/card_fixture.h"
#include "storage/sqlite_connection.h"
#include "ui/editor/edited_card_controller.h"

#include <QMap>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

namespace {
// Types into the content field the way a keyboard does: one character at the
// caret per edit, the field reporting each edit.
void type(EditedCardController &editor, const QString &text)
{
    // Text and caret are read again for each character because the controller may have changed
    // both. After "[[" the text is "[[]]" with the caret at 2, so a following "a" gives "[[a]]"
    // and not "[[]]a".
    for (const QChar ch : text) {
        const qsizetype caret = editor.contentController().selection().extentOffset;
        const QString current = editor.contentText();
        // A negative offset means that no caret is set yet; the character then goes to the end of
        // the text.
        const qsizetype at = caret < 0 ? current.size() : caret;
        // Both ends of the selection get the same offset, just behind the new character, which is
        // a plain caret. Typing at 2 reports 3.
        editor.updateContentFromField(current.left(at) + ch + current.mid(at), int(at + 1),
                                      int(at + 1));
    }
}

// Pastes text at the caret in one edit.
void paste(EditedCardController &editor, const QString &text)
{
    // The controller receives a single edit that grows the text by several characters. That is
    // what sets a paste apart from type(), and pastedPairDoesNotClose depends on it.
    const qsizetype at = editor.contentController().selection().extentOffset;
    const QString current = editor.contentText();
    editor.updateContentFromField(current.left(at) + text + current.mid(at), int(at + text.size()),
                                  int(at + text.size()));
}

void moveCaret(EditedCardController &editor, int offset)
{
    // The text is reported unchanged, so the edit carries nothing but a new caret with both
    // selection ends at offset.
    editor.updateContentFromField(editor.contentText(), offset, offset);
}

QStringList titlesOf(const QVariantList &values)
{
    // The controller hands out cards as a QVariantList for the screen; they are turned back into
    // cards here so that tests can compare plain titles.
    return CardFixture::titles(KeloCardValue::fromVariantList(values));
}

// The content of the cached copy; empty without one.
QString cachedContent(CardFixture &f, bool isAdd)
{
    // isAdd chooses between two separate copies: true for the one of a new card, false for the one
    // of an existing card. A copy with empty content gives the same result as no copy, so tests
    // that need the difference call loadFromStorage themselves.
    const std::optional<KeloCard> copy = f.cards.loadFromStorage(0, isAdd);
    return copy ? copy->content() : QString();
}

// The content of every stored card, sorted.
QStringList storedContents(CardFixture &f)
{
    QStringList contents;
    for (const KeloCard &card : f.cards.watchListAllKeloCards().first()) {
        contents << card.content();
    }
    // Sorting makes the result independent of the order in which the repository lists the cards.
    // Equal contents stay in the list twice, so an unexpected extra card still shows up.
    contents.sort();
    return contents;
}

// Another program on the same database file: its own connection, which
// announces nothing to the editor's.
struct OtherWriter {
    explicit OtherWriter(CardFixture &f) : db(f.db->path()), cards(f.settings.get(), &db) {}

    void change(const QString &id, const QString &content)
    {
        // The result is dereferenced without a check, so id must belong to a card that is still
        // stored.
        KeloCard card = *cards.retrieveKeloCardById(id);
        card.setContent(content);
        cards.createOrUpdateKeloCard(card);
    }

    // Must stay declared before cards: members are built in declaration order and destroyed in
    // reverse, and cards receives the address of db.
    MyDatabase db;
    KeloCardRepository cards;
};
// The calls of the editor screen that read or write the notes, by name.
using EntryPoint = std::function<void(EditedCardController &)>;
// Maps the names used in the "entryPoint" column of failuresReachTheScreenAsMessages_data to
// calls. Return values are dropped, because that test looks only at the signals. A name without an
// entry yields an empty std::function, whose call throws and so fails the row.
const QMap<QString, EntryPoint> &entryPoints()
{
    static const QMap<QString, EntryPoint> calls{
        {"tagSuggestions", [](auto &editor) { editor.tagSuggestions(QStringLiteral("t")); }},
        {"parentSuggestions", [](auto &editor) { editor.parentSuggestions(QStringLiteral("C")); }},
        {"popReferenceSuggestionsIfPossible",
         [](auto &editor) { editor.popReferenceSuggestionsIfPossible(); }},
        {"saveToDatabase", [](auto &editor) { editor.saveToDatabase(); }},
        {"savedCard", [](auto &editor) { editor.savedCard(); }},
    };
    return calls;
}

// Makes the notes fail the way named: "locked" (another program holds the
// database past the busy timeout), "read-only", "deleted" (another program
// deleted the edited card).
void makeFail(CardFixture &f, SqliteConnection &otherProgram, const KeloCard &card,
              const QString &failure)
{
    if (failure == QLatin1String("locked")) {
        // With a timeout of 0 the editor's connection gives up at once instead of waiting for the
        // lock, which keeps the locked rows fast.
        f.db->execute(QStringLiteral("PRAGMA busy_timeout = 0"));
        // The transaction is not ended here, so the lock lasts as long as the caller keeps
        // otherProgram open. The caller must hold it past the call under test.
        otherProgram.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    } else if (failure == QLatin1String("read-only")) {
        // SQLite then refuses writes on this connection while reads still work, and the file
        // itself stays as it is.
        f.db->execute(QStringLiteral("PRAGMA query_only = ON"));
    } else {
        // The temporary writer lives until the end of the statement, so its connection is gone
        // again before the editor is called. otherProgram is not used for this failure.
        OtherWriter(f).cards.deleteKeloCardById(card.id());
    }
}
} // namespace

// The editor's controller without a screen: the content field is simulated
// by reporting its text and caret after every keystroke.
class TestEditedCardController : public QObject {
    Q_OBJECT

private:
    // Builds the controller and calls onInit by hand, as no screen does it. The editor works on
    // f.cards through a pointer, so the fixture has to outlive it; tests declare the fixture first
    // for that reason. Default arguments open a new card.
    std::unique_ptr<EditedCardController> open(CardFixture &f, EditScreenArguments arguments = {})
    {
        auto editor = std::make_unique<EditedCardController>(arguments, &f.cards);
        editor->onInit();
        return editor;
    }

    // Setting keloCard makes the controller edit that card instead of starting a new one, and with
    // it the cached copy of existing cards is used.
    std::unique_ptr<EditedCardController> openCard(CardFixture &f, const KeloCard &card)
    {
        EditScreenArguments arguments;
        arguments.keloCard = card;
        return open(f, arguments);
    }

private Q_SLOTS:
    void typingUndoRedo_data();
    void typingUndoRedo();
    void typedPairOpensSuggestions();
    void pastedPairDoesNotClose();
    void pairTypedWhileShowingAddsNothing();
    void caretLeavingReferenceClosesSuggestions();
    void actionIsOneUndoStepAndCached();
    void undoRestoresCaret();
    void newCardStartsFromCachedCopy();
    void existingCardCachedCopy_data();
    void existingCardCachedCopy();
    void existingCardGetsRoomAfterItsEnd();
    void focusRequestedAfterOpening_data();
    void focusRequestedAfterOpening();
    void tagInput();
    void parentInput();
    void childCardSavesWithItsParent();
    void savingCleansTheNewCardCopy();
    void refusedSaveKeepsTheEditorOpen_data();
    void refusedSaveKeepsTheEditorOpen();
    void cardChangedOutsideWhileEdited_data();
    void cardChangedOutsideWhileEdited();
    void cachedCopyIsWrittenAfterChanges();
    void failuresReachTheScreenAsMessages_data();
    void failuresReachTheScreenAsMessages();
};

void TestEditedCardController::typingUndoRedo_data()
{
    QTest::addColumn<QStringList>("steps"); // "t:text" types, "u" undoes, "r" redoes
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("canUndo");
    QTest::addColumn<bool>("canRedo");
    QTest::newRow("nothing yet") << QStringList{} << "" << false << false;
    QTest::newRow("two keys") << QStringList{"t:ab"} << "ab" << true << false;
    QTest::newRow("one undo") << QStringList{"t:ab", "u"} << "a" << true << true;
    // Each typed character is an undo step of its own, so "ab" takes two undos to become empty,
    // after which canUndo turns false.
    QTest::newRow("two undos") << QStringList{"t:ab", "u", "u"} << "" << false << true;
    // The third undo finds no step left and must change neither the text nor the two redo steps.
    QTest::newRow("undo beyond the start")
        << QStringList{"t:ab", "u", "u", "u"} << "" << false << true;
    QTest::newRow("redo twice") << QStringList{"t:ab", "u", "u", "r", "r"} << "ab" << true << false;
    // The undo leads back to "a" and keeps "ab" for redo. Typing "c" then starts a new branch,
    // "ac", and "ab" can no longer be reached.
    QTest::newRow("typing empties redo")
        << QStringList{"t:ab", "u", "t:c"} << "ac" << true << false;
    QTest::newRow("trailing space joins the next step")
        << QStringList{"t:a ", "t:b", "u"} << "a " << true << true;
}

// Plays the steps in order against one new card and checks the state after the last one. A step
// that is neither "t:" nor "u" counts as a redo, so a misspelt step would run as one.
void TestEditedCardController::typingUndoRedo()
{
    QFETCH(QStringList, steps);
    CardFixture f;
    auto editor = open(f);
    for (const QString &step : steps) {
        if (step.startsWith(QStringLiteral("t:"))) {
            type(*editor, step.mid(2));
        } else if (step == QStringLiteral("u")) {
            editor->undo();
        } else {
            editor->redo();
        }
    }
    QTEST(editor->contentText(), "content");
    QTEST(editor->canUndo(), "canUndo");
    QTEST(editor->canRedo(), "canRedo");
    // The card must follow the field through typing, undo and redo alike, since the card is what
    // gets saved.
    QCOMPARE(editor->card().content(), editor->contentText());
}

void TestEditedCardController::typedPairOpensSuggestions()
{
    CardFixture f;
    f.save(QStringLiteral("Alpha"));
    f.save(QStringLiteral("Beta"));
    auto editor = open(f);
    type(*editor, QStringLiteral("[["));
    // The controller adds the closing "]]" itself and leaves the caret between the pairs, at 2.
    QCOMPARE(editor->contentText(), QStringLiteral("[[]]"));
    QCOMPARE(editor->contentSelectionExtent(), 2);
    QVERIFY(editor->showingReferenceSuggestions());
    // Nothing stands between the brackets yet, so both stored cards are offered.
    QCOMPARE(titlesOf(editor->referenceSuggestions()).size(), 2);

    type(*editor, QStringLiteral("al"));
    // The lower case "al" finds "Alpha": matching ignores letter case, and "Beta" drops out.
    QCOMPARE(titlesOf(editor->referenceSuggestions()), QStringList{QStringLiteral("Alpha")});
    QCOMPARE(editor->referenceTextAtCaret(), QVariant(QStringLiteral("al")));

    editor->chooseReferenceSuggestion(QStringLiteral("Alpha"));
    QCOMPARE(editor->contentText(), QStringLiteral("[[Alpha]]"));
    // The title replaces the typed "al" and the caret moves behind the closing pair: 2 for "[[", 5
    // for "Alpha" and 2 for "]]" make 9.
    QCOMPARE(editor->contentSelectionExtent(), 9);
    QVERIFY(!editor->showingReferenceSuggestions());
}

void TestEditedCardController::pastedPairDoesNotClose()
{
    CardFixture f;
    auto editor = open(f);
    // The text ends in "[[" just as after typing, but it arrives in one edit; only a pair typed
    // key by key may be closed and open the list.
    paste(*editor, QStringLiteral("x[["));
    QCOMPARE(editor->contentText(), QStringLiteral("x[["));
    QVERIFY(!editor->showingReferenceSuggestions());
}

void TestEditedCardController::pairTypedWhileShowingAddsNothing()
{
    CardFixture f;
    auto editor = open(f);
    type(*editor, QStringLiteral("[["));
    // The first pair left "[[]]" with the caret at 2 and the list open. The second goes in at the
    // caret, giving "[[[[]]", and must not bring another "]]".
    type(*editor, QStringLiteral("[["));
    QCOMPARE(editor->contentText(), QStringLiteral("[[[[]]"));
}

void TestEditedCardController::caretLeavingReferenceClosesSuggestions()
{
    CardFixture f;
    auto editor = open(f);
    // The closing pair is added while typing, so the field holds "a [[b]]", seven characters long,
    // with the caret at 5 behind "b".
    type(*editor, QStringLiteral("a [[b"));
    QVERIFY(editor->showingReferenceSuggestions());
    // Offset 7 is behind the closing brackets, so the caret is outside the reference. Asking for
    // the list there, two lines below, must leave it closed.
    moveCaret(*editor, 7);
    QVERIFY(!editor->showingReferenceSuggestions());
    editor->popReferenceSuggestionsIfPossible();
    QVERIFY(!editor->showingReferenceSuggestions());
    // Back at 5 the caret is inside the reference again, and the same call now opens the list.
    moveCaret(*editor, 5);
    editor->popReferenceSuggestionsIfPossible();
    QVERIFY(editor->showingReferenceSuggestions());
}

void TestEditedCardController::actionIsOneUndoStepAndCached()
{
    CardFixture f;
    auto editor = open(f);
    type(*editor, QStringLiteral("a word b"));
    // "word" covers 2 to 6. The base is 6 and the extent 2, as when selecting from right to left,
    // and insertBold has to cope with that order.
    editor->updateContentFromField(editor->contentText(), 6, 2); // "word" selected backwards
    editor->insertBold();
    QCOMPARE(editor->contentText(), QStringLiteral("a **word** b"));
    // The extent ends up behind "word" and before the closing "**": 2 for "a ", 2 for "**" and 4
    // for the word make 8.
    QCOMPARE(editor->contentSelectionExtent(), 8);
    // Polls because the cached copy is written a little after the change and not within the call.
    QTRY_COMPARE(cachedContent(f, true), QStringLiteral("a **word** b"));
    // A single undo takes away both pairs of asterisks, so the action was recorded as one step.
    editor->undo();
    QCOMPARE(editor->contentText(), QStringLiteral("a word b"));
}

// Edits in the middle of the text on purpose: at the end, a caret that is merely put behind the
// text would pass as well. Undo must return to 1, where "X" was typed, not to 3, the end of "abc";
// redo must return to 2, behind the "X".
void TestEditedCardController::undoRestoresCaret()
{
    CardFixture f;
    auto editor = open(f);
    type(*editor, QStringLiteral("abc"));
    moveCaret(*editor, 1);
    type(*editor, QStringLiteral("X"));
    QCOMPARE(editor->contentText(), QStringLiteral("aXbc"));
    editor->undo();
    QCOMPARE(editor->contentText(), QStringLiteral("abc"));
    QCOMPARE(editor->contentSelectionExtent(), 1);
    editor->redo();
    QCOMPARE(editor->contentText(), QStringLiteral("aXbc"));
    QCOMPARE(editor->contentSelectionExtent(), 2);
}

void TestEditedCardController::newCardStartsFromCachedCopy()
{
    CardFixture f;
    {
        // The inner scope destroys this editor without a save. The second one is opened right
        // afterwards with no waiting, so the edits must have reached the cached copy by the end of
        // the destructor.
        auto editor = open(f);
        editor->onTitleChanged(QStringLiteral("Draft"));
        type(*editor, QStringLiteral("unsaved"));
    }
    auto editor = open(f);
    QCOMPARE(editor->card().title(), QStringLiteral("Draft"));
    QCOMPARE(editor->contentText(), QStringLiteral("unsaved"));
    QVERIFY(editor->focusOnContent());
    // The restored text is the starting point of the new history, so it cannot be undone.
    QVERIFY(!editor->canUndo());
}

// ageMs is added to the current time to give the card's update time. With -1000 the card was
// updated a second ago and the copy written just now is newer; with 1000 the update lies a second
// ahead and the copy counts as older. A copy of another card must be ignored even when it is
// newer.
void TestEditedCardController::existingCardCachedCopy_data()
{
    QTest::addColumn<bool>("sameCard");
    QTest::addColumn<qint64>("ageMs"); // how long before the card's update the copy was written
    QTest::addColumn<bool>("used");
    QTest::newRow("same card, newer") << true << qint64(-1000) << true;
    QTest::newRow("same card, older") << true << qint64(1000) << false;
    QTest::newRow("another card") << false << qint64(-1000) << false;
}

void TestEditedCardController::existingCardCachedCopy()
{
    QFETCH(bool, sameCard);
    QFETCH(qint64, ageMs);
    QFETCH(bool, used);
    CardFixture f;
    KeloCard card = f.save(QStringLiteral("Card"), QStringLiteral("stored"));
    KeloCard copy = sameCard ? card.clone() : f.save(QStringLiteral("Other"));
    copy.setContent(QStringLiteral("cached"));
    f.cards.saveToStorage(copy, false);
    // Move the card's update time so that the copy is older or newer than it.
    card.setUpdatedAt(QDateTime::currentDateTimeUtc().addMSecs(ageMs));
    auto editor = openCard(f, card);
    // Trimmed because opening an existing card adds line breaks behind its content; see
    // existingCardGetsRoomAfterItsEnd.
    QCOMPARE(editor->contentText().trimmed(),
             used ? QStringLiteral("cached") : QStringLiteral("stored"));
}

// The two line breaks exist only in the field. They must not mark the card as unsaved, and saving
// must strip them, or the stored content would grow each time a card is opened and saved.
void TestEditedCardController::existingCardGetsRoomAfterItsEnd()
{
    CardFixture f;
    KeloCard card = f.save(QStringLiteral("Card"), QStringLiteral("line"));
    auto editor = openCard(f, card);
    QCOMPARE(editor->contentText(), QStringLiteral("line\n\n"));
    QVERIFY(!editor->isUnsaved());
    QVERIFY(!editor->focusOnTitle());
    QVERIFY(!editor->focusOnContent());
    QVERIFY(editor->saveToDatabase());
    QCOMPARE(f.byTitle(QStringLiteral("Card")).content(), QStringLiteral("line"));
}

void TestEditedCardController::focusRequestedAfterOpening_data()
{
    QTest::addColumn<QString>("cachedContent");
    QTest::addColumn<int>("titleFocus");
    QTest::addColumn<int>("contentFocus");
    QTest::newRow("empty new card") << "" << 1 << 0;
    QTest::newRow("new card with content") << "text" << 0 << 1;
}

void TestEditedCardController::focusRequestedAfterOpening()
{
    // This local hides the helper function of the same name within the test.
    QFETCH(QString, cachedContent);
    CardFixture f;
    KeloCard cached;
    cached.setContent(cachedContent);
    f.cards.saveToStorage(cached, true);
    auto editor = open(f);
    // The spies are attached after onInit has already run, so they see the request only if it is
    // emitted later from the event loop, which QTRY_COMPARE keeps running.
    QSignalSpy title(editor.get(), &EditedCardController::titleFocusRequested);
    QSignalSpy content(editor.get(), &EditedCardController::contentFocusRequested);
    QTRY_COMPARE(title.count() + content.count(), 1);
    QTEST(int(title.count()), "titleFocus");
    QTEST(int(content.count()), "contentFocus");
}

void TestEditedCardController::tagInput()
{
    CardFixture f;
    // The known tags come from stored cards, so one card carrying both is enough to have them
    // suggested.
    f.save(QStringLiteral("Tagged"), {}, {QStringLiteral("physics"), QStringLiteral("poetry")});
    auto editor = open(f);
    QCOMPARE(editor->tagSuggestions(QStringLiteral("p")).size(), 2);

    editor->setTagInputHasFocus(true);
    editor->setTagInputText(QStringLiteral("idea"));
    // Leaving the field submits what was typed: "idea" becomes a tag and the input is emptied.
    editor->setTagInputHasFocus(false);
    QCOMPARE(editor->tags(), QStringList{QStringLiteral("idea")});
    QCOMPARE(editor->tagInputText(), QString());

    editor->setTagInputText(QStringLiteral("idea"));
    // Submitting a tag the card already has adds no second entry.
    editor->submitTagInput();
    QCOMPARE(editor->tags(), QStringList{QStringLiteral("idea")});

    editor->chooseTagSuggestion(QStringLiteral("physics"));
    QCOMPARE(editor->tags(), (QStringList{QStringLiteral("idea"), QStringLiteral("physics")}));
    // "physics" also starts with "p", but tags already on the card are left out of the
    // suggestions.
    QCOMPARE(editor->tagSuggestions(QStringLiteral("p")), QStringList{QStringLiteral("poetry")});

    editor->removeTag(QStringLiteral("idea"));
    QCOMPARE(editor->tags(), QStringList{QStringLiteral("physics")});
}

void TestEditedCardController::parentInput()
{
    CardFixture f;
    const KeloCard alpha = f.save(QStringLiteral("Alpha"));
    f.save(QStringLiteral("Alps"));
    auto editor = open(f);
    editor->setParentInputHasFocus(true);
    editor->setParentInputText(QStringLiteral("Al"));
    QCOMPARE(titlesOf(editor->parentSuggestions(QStringLiteral("Al"))).size(), 2);

    editor->addParent(alpha);
    // Adding the same parent again must leave one entry. Once added, "Alpha" is also gone from the
    // suggestions for "Al".
    editor->addParent(alpha);
    QCOMPARE(titlesOf(editor->parents()), QStringList{QStringLiteral("Alpha")});
    QCOMPARE(titlesOf(editor->parentSuggestions(QStringLiteral("Al"))),
             QStringList{QStringLiteral("Alps")});

    // Unlike a tag, leftover parent text is discarded when the field loses focus. The empty list
    // after removeParent also shows that "Al" did not become a parent.
    editor->setParentInputHasFocus(false);
    QCOMPARE(editor->parentInputText(), QString());
    editor->removeParent(alpha);
    QVERIFY(editor->parents().isEmpty());
}

void TestEditedCardController::childCardSavesWithItsParent()
{
    CardFixture f;
    const KeloCard parent = f.save(QStringLiteral("Parent"));
    // A cached new card with another parent is prepared first. The parent passed in the arguments
    // must win, so "Stale" may appear neither in the editor nor in the saved card.
    KeloCard stale;
    stale.setFrom({f.save(QStringLiteral("Stale"))});
    f.cards.saveToStorage(stale, true);
    EditScreenArguments arguments;
    arguments.from = {parent};
    auto editor = open(f, arguments);
    QVERIFY(editor->isAddWithFrom());
    QCOMPARE(titlesOf(editor->parents()), QStringList{QStringLiteral("Parent")});
    editor->onTitleChanged(QStringLiteral("Child"));
    QVERIFY(editor->saveToDatabase());
    QCOMPARE(CardFixture::titles(f.byTitle(QStringLiteral("Child")).from()),
             QStringList{QStringLiteral("Parent")});
}

void TestEditedCardController::savingCleansTheNewCardCopy()
{
    CardFixture f;
    auto editor = open(f);
    // A new card counts as unsaved before anything has been typed.
    QVERIFY(editor->isUnsaved());
    type(*editor, QStringLiteral("see [[X]]"));
    // The text is neither submitted nor left by a focus change; saving has to turn it into a tag,
    // or it would be lost.
    editor->setTagInputText(QStringLiteral("pending"));
    QSignalSpy saved(editor.get(), &EditedCardController::cardSaved);
    QVERIFY(editor->saveToDatabase());
    QCOMPARE(saved.count(), 1);
    QVERIFY(!editor->isUnsaved());
    QCOMPARE(editor->tags(), QStringList{QStringLiteral("pending")});
    // No card titled "X" was stored before; the reference comes from the saved text alone.
    QCOMPARE(CardFixture::titles(editor->card().references()), QStringList{QStringLiteral("X")});
    QCOMPARE(editor->savedCard().id(), editor->card().id());
    // After the save the new-card copy must hold an empty card with a different id. Otherwise the
    // next new card would open with this text, or write over the card just saved.
    const std::optional<KeloCard> copy = f.cards.loadFromStorage(0, true);
    QVERIFY(copy.has_value());
    QVERIFY(copy->content().isEmpty());
    QVERIFY(copy->id() != editor->card().id());
}

// "title" makes the controller refuse a card because of its data, and the other value makes the
// database refuse the write. Both have to end in the same state for the user.
void TestEditedCardController::refusedSaveKeepsTheEditorOpen_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::newRow("title too long") << "title";
    QTest::newRow("database locked by another program") << "locked";
}

// The text stays in the editor and in its cached copy.
void TestEditedCardController::refusedSaveKeepsTheEditorOpen()
{
    QFETCH(QString, refusal);
    CardFixture f;
    auto editor = open(f);
    type(*editor, QStringLiteral("kept text"));
    SqliteConnection otherProgram(f.db->path());
    if (refusal == QLatin1String("title")) {
        editor->onTitleChanged(QString(10000, QLatin1Char('t')));
    } else {
        otherProgram.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    QSignalSpy failed(editor.get(), &EditedCardController::saveFailed);
    QVERIFY(!editor->saveToDatabase());
    QCOMPARE(failed.count(), 1);
    // The first argument of the signal is the message for the user, so it may not be empty.
    QVERIFY(!failed.constFirst().constFirst().toString().isEmpty());
    QVERIFY(editor->isUnsaved());
    QCOMPARE(editor->contentText(), QStringLiteral("kept text"));
    // Destroying the editor must write the copy at once, hence the plain comparison below. In the
    // locked row otherProgram still holds its exclusive transaction, so keeping the copy may not
    // depend on that lock.
    editor.reset();
    QCOMPARE(cachedContent(f, true), QStringLiteral("kept text"));
}

// The contents are listed in sorted order, as storedContents returns them. A changed card stops
// the save and raises a conflict, which the second step settles. A deleted card raises none: the
// first save already succeeds by storing a new card.
void TestEditedCardController::cardChangedOutsideWhileEdited_data()
{
    QTest::addColumn<QString>("outside");   // what the other program does meanwhile
    QTest::addColumn<QStringList>("steps"); // "save", "overwrite", "keepBoth", "back"
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("conflict");
    QTest::addColumn<QStringList>("contents");
    const QStringList edited{QStringLiteral("edited")};
    QTest::newRow("unchanged, saved")
        << "nothing" << QStringList{"save"} << true << false << edited;
    QTest::newRow("changed, save stops")
        << "change" << QStringList{"save"} << false << true << QStringList{"outside"};
    QTest::newRow("changed, overwritten")
        << "change" << QStringList{"save", "overwrite"} << true << false << edited;
    QTest::newRow("changed, both kept") << "change" << QStringList{"save", "keepBoth"} << true
                                        << false << QStringList{"edited", "outside"};
    QTest::newRow("changed, back to editing")
        << "change" << QStringList{"save", "back"} << false << false << QStringList{"outside"};
    QTest::newRow("deleted, saved as a new card")
        << "delete" << QStringList{"save"} << true << false << edited;
}

// Whatever the choice, neither text is lost without asking: the stored cards
// hold the other program's text or the edited one, or the editor and its
// cached copy keep the edited text.
void TestEditedCardController::cardChangedOutsideWhileEdited()
{
    QFETCH(QString, outside);
    QFETCH(QStringList, steps);
    QFETCH(bool, saved);
    CardFixture f;
    const KeloCard card = f.save(QStringLiteral("Card"), QStringLiteral("stored"));
    auto editor = openCard(f, card);
    // The whole field is replaced in one edit, with the caret behind the six letters. The outside
    // change has to come after the editor was opened, or there would be nothing to conflict with.
    editor->updateContentFromField(QStringLiteral("edited"), 6, 6);
    OtherWriter other(f);
    if (outside == QLatin1String("change")) {
        other.change(card.id(), QStringLiteral("outside"));
    } else if (outside == QLatin1String("delete")) {
        other.cards.deleteKeloCardById(card.id());
    }
    QSignalSpy savedAsNew(editor.get(), &EditedCardController::savedAsNewCard);
    // Keeps the outcome of the last step that saves. "back" does not touch it, so that row still
    // holds the false of the refused save.
    bool result = false;
    for (const QString &step : steps) {
        if (step == QLatin1String("save")) {
            result = editor->saveToDatabase();
        } else if (step == QLatin1String("overwrite")) {
            result = editor->overwriteStoredCard();
        } else if (step == QLatin1String("keepBoth")) {
            result = editor->keepBothCards();
        } else {
            editor->backToEditing();
        }
    }
    QCOMPARE(result, saved);
    QTEST(editor->saveConflict(), "conflict");
    QTEST(storedContents(f), "contents");
    // Keeping both also creates a card, but the signal is reserved for a card that was deleted
    // elsewhere.
    QCOMPARE(savedAsNew.count(), outside == QLatin1String("delete") ? 1 : 0);
    const QStringList titles = CardFixture::titles(f.cards.watchListAllKeloCards().first());
    // A set drops equal titles, so equal sizes mean that titles are unique. Keeping both must
    // therefore store the second card under a title other than "Card".
    QCOMPARE(QSet<QString>(titles.cbegin(), titles.cend()).size(), titles.size());
    QCOMPARE(editor->contentText().trimmed(), QStringLiteral("edited"));
    editor.reset();
    // A saved text leaves no cached copy behind; an unsaved one keeps it.
    const std::optional<KeloCard> copy = f.cards.loadFromStorage(0, false);
    QCOMPARE(copy.has_value(), !saved);
    if (copy) {
        QCOMPARE(copy->content(), QStringLiteral("edited"));
    }
}

// Changes reach the cached copy together, shortly after they were made.
void TestEditedCardController::cachedCopyIsWrittenAfterChanges()
{
    CardFixture f;
    const KeloCard card = f.save(QStringLiteral("Card"), QStringLiteral("stored"));
    auto editor = openCard(f, card);
    type(*editor, QStringLiteral("abc"));
    // The keystrokes may share one write, so the test waits for the final text and expects no copy
    // in between.
    QTRY_COMPARE(cachedContent(f, false), editor->contentText());
}

void TestEditedCardController::failuresReachTheScreenAsMessages_data()
{
    QTest::addColumn<QString>("entryPoint");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("isSave"); // reported by saveFailed, else operationFailed
    QTest::addColumn<QString>("message");
    // Both texts are also keys in the table of tests/i18n/test_catalogue.cpp, so a new wording has
    // to be made there as well.
    const QString locked = QStringLiteral("Another program is using the notes; please try again");
    const QString readOnly = QStringLiteral("The notes cannot be changed: the file is read-only");
    QTest::newRow("tag suggestions, locked") << "tagSuggestions"
                                             << "locked" << false << locked;
    QTest::newRow("parent suggestions, locked") << "parentSuggestions"
                                                << "locked" << false << locked;
    QTest::newRow("reference suggestions, locked") << "popReferenceSuggestionsIfPossible"
                                                   << "locked" << false << locked;
    QTest::newRow("save, read-only") << "saveToDatabase"
                                     << "read-only" << true << readOnly;
    QTest::newRow("saved card, deleted meanwhile")
        << "savedCard"
        << "deleted" << false << QStringLiteral("The card no longer exists");
}

// Nothing the screen calls throws: each failure comes back as one message in
// the user's words.
void TestEditedCardController::failuresReachTheScreenAsMessages()
{
    QFETCH(QString, entryPoint);
    QFETCH(QString, failure);
    QFETCH(bool, isSave);
    QFETCH(QString, message);
    CardFixture f;
    const KeloCard card = f.save(QStringLiteral("Card"), QStringLiteral("stored"), {"tag"});
    auto editor = openCard(f, card);
    // The caret at 3 stands behind "C", inside the reference. popReferenceSuggestionsIfPossible
    // needs that to have something to look up; elsewhere it would return without touching the
    // locked database.
    editor->updateContentFromField(QStringLiteral("[[C]]"), 3, 3);
    SqliteConnection otherProgram(f.db->path());
    // The failure starts only after the editor has opened and taken the edit, and before the spies
    // exist, so they count just what the entry point itself reports.
    makeFail(f, otherProgram, card, failure);
    QSignalSpy saveFailed(editor.get(), &EditedCardController::saveFailed);
    QSignalSpy operationFailed(editor.get(), &EditedCardController::operationFailed);
    try {
        entryPoints().value(entryPoint)(*editor);
    } catch (const std::exception &error) {
        QFAIL(error.what());
    }
    // The message must arrive once, through the expected signal, while the other one stays silent;
    // a failure reported through both would show the user two messages.
    QSignalSpy &reported = isSave ? saveFailed : operationFailed;
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported.constFirst().constFirst().toString(), message);
    QCOMPARE((isSave ? operationFailed : saveFailed).count(), 0);
}

// Runs with a QCoreApplication, so no display is needed while timers and queued calls still work.
// The .moc include below is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestEditedCardController)
#include "test_edited_card_controller.moc"
