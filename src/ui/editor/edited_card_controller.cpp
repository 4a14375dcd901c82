/*
 * Edits one card, m_card, together with the text and caret in m_content. Typed text comes in
 * through updateContentFromField, while actions, undo and chosen suggestions change m_content by
 * code; both then call onContentChanged, which updates the card and schedules the cached copy. The
 * changed signal of m_content leads to onContentValueChanged, which feeds the undo history and the
 * reference suggestions. onInit has to run before editing, as it loads the card and connects that
 * signal. The ways to save meet in save, which compares the stored card with m_storedVersion
 * before writing.
 */
#include "edited_card_controller.h"

#include "app/service_registry.h"
#include "cards/card_save_service.h"
#include "cards/kelo_card_repository.h"
#include "editing/insert_bold_action.h"
#include "editing/insert_italic_action.h"
#include "editing/insert_latex_action.h"
#include "editing/insert_list_action.h"
#include "editing/insert_reference_action.h"
#include "editing/insert_right_pair_reference_action.h"
#include "editing/reference_editing.h"
#include "log/app_log.h"
#include "storage/database_error.h"
#include "storage/my_database.h"
#include "ui/i18n/messages.h"
#include "ui/shell/failure_message.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>
#include <algorithm>
#include <sqlite3.h>
#include <stdexcept>

namespace {
// The time after opening at which the title or content field takes the focus.
constexpr int focusDelayMs = 100;

// Why a save failed, in words for the user; another program holding the
// database past the busy timeout is worth saying plainly.
QString saveErrorText(const std::exception &error)
{
    // The pointer form of the cast gives null for other exception types, which then get the
    // general text.
    const auto *databaseError = dynamic_cast<const DatabaseError *>(&error);
    if (databaseError && databaseError->primaryCode() == SQLITE_BUSY) {
        return QCoreApplication::translate(
            Messages::context, "Another program is writing the notes; your text is kept, "
                               "please save again");
    }
    return failureMessage(error);
}
} // namespace

// m_cachedCopy uses m_repository and calls isAdd() while the members are still being initialised,
// so whatever these need must be declared before it in the class.
EditedCardController::EditedCardController(const EditScreenArguments &arguments,
                                           KeloCardRepository *repository, QObject *parent)
    : QObject(parent), m_arguments(arguments),
      m_repository(&ServiceRegistry::givenOrRegistered(repository)),
      m_cachedCopy(*m_repository, isAdd())
{
}

EditedCardController::~EditedCardController()
{
    // onClose may have run already; a second run finds the signal disconnected and nothing
    // pending.
    onClose();
}

// Runs the call and, if it throws, emits operationFailed and returns a default-constructed result.
// Callers therefore go on as if nothing was found: a failed suggestion query gives an empty list.
template<typename Call>
auto EditedCardController::reportingFailure(Call call) -> std::invoke_result_t<Call>
{
    try {
        return call();
    } catch (const std::exception &error) {
        emit operationFailed(failureMessage(error));
        return std::invoke_result_t<Call>();
    }
}

void EditedCardController::onInit()
{
    m_history.clear();
    m_history.stop();
    if (m_arguments.keloCard) {
        m_card = *m_arguments.keloCard;
        // Taken before the cached copy can replace the card: save must compare the database with
        // the card the editing began from, not with unsaved text.
        m_storedVersion = StoredCardVersion(m_card);
    }
    loadCachedCopy();
    // After the cached copy, so that the parents given by the route win over those of an older
    // draft.
    if (isAddWithFrom()) {
        m_card.setFrom(m_arguments.from);
    }
    // An existing card gets room to write after its end; the save trims it.
    m_content.setText(isAdd() ? m_card.content() : m_card.content() + QStringLiteral("\n\n"));
    // The state as loaded is what the first undo returns to. It lacks the two added line breaks,
    // which does not matter because the comparison with it trims both texts.
    m_lastSnapshot = {m_card, m_content.selection()};
    m_initialised = true;
    // The conditions are tested when the timer fires, not now. With this as the context object,
    // the call is dropped if the controller is destroyed first.
    QTimer::singleShot(focusDelayMs, this, [this] {
        if (focusOnTitle()) {
            emit titleFocusRequested();
        } else if (focusOnContent()) {
            emit contentFocusRequested();
        }
    });
    // Connected only after the field was filled, so loading a card does not become an undo step.
    connect(&m_content, &TextEditorController::changed, this,
            &EditedCardController::onContentValueChanged);
    m_history.start();
}

void EditedCardController::loadCachedCopy()
{
    // A card without an update time is looked up with 0.
    const qint64 updatedAt =
        m_card.updatedAt() ? m_card.updatedAt()->toMSecsSinceEpoch() : qint64(0);
    const std::optional<KeloCard> cached = m_repository->loadFromStorage(updatedAt, isAdd());
    // An existing card accepts only a copy with its own id, so a draft left from editing another
    // card is ignored. For an added card the id is not compared.
    if (cached && (isAdd() || cached->id() == m_card.id())) {
        m_card = *cached;
    }
}

void EditedCardController::onClose()
{
    closeReferenceSuggestionsOverlayEntry();
    // Later changes of m_content no longer run onContentValueChanged. The flush then writes what
    // is pending without waiting for the delay.
    disconnect(&m_content, nullptr, this, nullptr);
    m_cachedCopy.flush();
}

QString EditedCardController::titleHint() const
{
    return CardSaveService::defaultTitle(QDateTime::currentDateTime());
}

bool EditedCardController::isAddWithFrom() const
{
    return isAdd() && !m_arguments.from.isEmpty();
}

bool EditedCardController::focusOnTitle() const
{
    // A new card that already has text, for example from the cached copy, focuses the content
    // instead. An existing card focuses neither field.
    return isAdd() && m_card.content().isEmpty();
}

bool EditedCardController::focusOnContent() const
{
    return isAdd() && !m_card.content().isEmpty();
}

// Every change of the card from here on is kept as the cached copy.
template<typename Change> void EditedCardController::updateCard(Change change)
{
    change(m_card);
    emit cardChanged();
    // Changes made before onInit has finished are not edits by the user and are not cached.
    if (m_initialised) {
        m_cachedCopy.schedule(m_card);
    }
}

void EditedCardController::onTitleChanged(const QString &text)
{
    updateCard([&text](KeloCard &card) { card.setTitle(text); });
}

QString EditedCardController::singleLineTitle(const QString &text)
{
    return CardSaveService::singleLineTitle(text);
}

void EditedCardController::onContentChanged(const QString &text)
{
    updateCard([&text](KeloCard &card) { card.setContent(text); });
}

void EditedCardController::updateContentFromField(const QString &text, int selectionBase,
                                                  int selectionExtent)
{
    // While the field is between two steps of one change (the text already
    // changed, the caret not yet moved), its caret may lie beyond the text;
    // the field reports again once it is consistent.
    const qsizetype length = text.size();
    // For the text "ab" a caret at 2, its end, is accepted and one at 3 is dropped, as are
    // negative offsets.
    if (selectionBase < 0 || selectionExtent < 0 || selectionBase > length ||
        selectionExtent > length) {
        return;
    }
    // Compared before setValue, after which the texts would be equal. A caret that moved without a
    // change of text updates m_content but neither schedules a cached copy nor looks for "[[".
    const bool edited = text != m_content.text();
    m_content.setValue(text, TextSelection{selectionBase, selectionExtent});
    if (edited) {
        onContentChanged(text);
        insertPairReferenceIfPossible();
    }
}

void EditedCardController::onContentValueChanged()
{
    const QString text = m_content.text();
    const TextSelection selection = m_content.selection();
    const bool composing = m_content.isComposing();
    // What is pushed is the state before this change. Text still being composed by an input method
    // is held back, so a whole composition becomes one step, and a change only in the outer white
    // space makes none.
    if (!composing && m_lastSnapshot.card.content().trimmed() != text.trimmed()) {
        m_history.push(m_lastSnapshot.card, m_lastSnapshot.selection);
        updateHistoryFlags();
    }
    // Set directly, not through updateCard: whoever changed the content calls onContentChanged
    // afterwards, which emits cardChanged and schedules the cached copy.
    m_card.setContent(text);
    if (!composing) {
        // Also refreshed when only the caret moved, so undo puts the caret where it was just
        // before the change.
        m_lastSnapshot = {m_card, selection};
    }
    if (m_showingReferenceSuggestions && selection.isValid() &&
        ReferenceEditing::caretLeftReference(text, selection)) {
        setShowingReferenceSuggestions(false);
    } else if (m_showingReferenceSuggestions) {
        refreshReferenceSuggestions();
    }
    emit contentValueChanged();
}

void EditedCardController::updateHistoryFlags()
{
    const bool canUndo = m_history.undoAble();
    const bool canRedo = m_history.redoAble();
    if (canUndo != m_canUndo || canRedo != m_canRedo) {
        m_canUndo = canUndo;
        m_canRedo = canRedo;
        emit historyChanged();
    }
}

void EditedCardController::setContentHasFocus(bool focus)
{
    if (focus != m_contentHasFocus) {
        m_contentHasFocus = focus;
        emit contentHasFocusChanged();
    }
}

void EditedCardController::setTagInputHasFocus(bool focus)
{
    if (focus == m_tagInputHasFocus) {
        return;
    }
    m_tagInputHasFocus = focus;
    emit tagInputHasFocusChanged();
    // Leaving the tag field turns the typed text into a tag. The parent field drops its text
    // instead, because a parent has to be an existing card.
    if (!focus && !m_tagInputText.isEmpty()) {
        submitTagInput();
    }
}

void EditedCardController::setParentInputHasFocus(bool focus)
{
    if (focus == m_parentInputHasFocus) {
        return;
    }
    m_parentInputHasFocus = focus;
    emit parentInputHasFocusChanged();
    if (!focus) {
        setParentInputText({});
    }
}

void EditedCardController::setTagInputText(const QString &text)
{
    if (text != m_tagInputText) {
        m_tagInputText = text;
        emit tagInputTextChanged();
    }
}

void EditedCardController::setParentInputText(const QString &text)
{
    if (text != m_parentInputText) {
        m_parentInputText = text;
        emit parentInputTextChanged();
    }
}

void EditedCardController::addTag(const QString &name)
{
    updateCard([&name](KeloCard &card) { card.addTag(name); });
}

void EditedCardController::removeTag(const QString &name)
{
    updateCard([&name](KeloCard &card) { card.removeTag(name); });
}

QStringList EditedCardController::tagSuggestions(const QString &text)
{
    return reportingFailure(
        [&] { return m_repository->listTagNamesByFuzzyName(text, m_card.tags()); });
}

void EditedCardController::chooseTagSuggestion(const QString &name)
{
    // Cleared first, or leaving the field later would submit the half-typed text too: after "pro"
    // was typed and "project" chosen, "pro" would become a second tag.
    setTagInputText({});
    addTag(name);
    m_repository->touchTagRow(name); // logs its own failure: nobody waits for it
}

void EditedCardController::submitTagInput()
{
    // Copied before the clearing, which empties the member the text comes from.
    const QString text = m_tagInputText;
    setTagInputText({});
    addTag(text);
}

QVariantList EditedCardController::parentSuggestions(const QString &text)
{
    // The card itself and the parents it already has are not to be offered.
    QStringList excluded = m_card.fromIds();
    excluded.append(m_card.id());
    return KeloCardValue::toVariantList(
        reportingFailure([&] { return m_repository->listKeloCardsByFuzzyName(text, excluded); }));
}

void EditedCardController::addParent(const KeloCardValue &card)
{
    // A value that holds no card is ignored.
    if (card.isValid()) {
        updateCard([&card](KeloCard &edited) { edited.addFrom(card.card()); });
    }
}

void EditedCardController::removeParent(const KeloCardValue &card)
{
    if (card.isValid()) {
        updateCard([&card](KeloCard &edited) { edited.removeFrom(card.card()); });
    }
}

// An action changes the content by code: the field follows, and the change
// is kept in the cached copy like a typed one.
template<typename Action> void EditedCardController::runAction(const char *name)
{
    LOG_DEBUG() << name << "on" << m_content.text();
    Action(m_content).execute();
    onContentChanged(m_content.text());
}

void EditedCardController::insertBold()
{
    runAction<InsertBoldAction>(__func__);
}

void EditedCardController::insertItalic()
{
    runAction<InsertItalicAction>(__func__);
}

void EditedCardController::insertList()
{
    runAction<InsertListAction>(__func__);
}

void EditedCardController::insertLatex()
{
    runAction<InsertLatexAction>(__func__);
}

void EditedCardController::insertReference()
{
    closeReferenceSuggestionsOverlayEntry();
    // Set before the action runs: the content change it causes then reaches
    // refreshReferenceSuggestions through onContentValueChanged, which fills the list.
    setShowingReferenceSuggestions(true);
    runAction<InsertReferenceAction>(__func__);
    emit contentFocusRequested();
}

void EditedCardController::insertRightPairReference()
{
    closeReferenceSuggestionsOverlayEntry();
    setShowingReferenceSuggestions(true);
    runAction<InsertRightPairReferenceAction>(__func__);
}

// Typing the second "[" of "[[" closes the pair and opens the suggestions;
// pasting "[[" moves the caret by two and does not.
void EditedCardController::insertPairReferenceIfPossible()
{
    const TextSelection selection = m_content.selection();
    // Typing "[" twice moves the caret from 1 to 2, one step after the previous edit, and matches;
    // pasting "[[" goes from 0 to 2 and does not. On the first edit there is no previous
    // selection, so nothing is inserted.
    if (!m_showingReferenceSuggestions && selection.isValid() &&
        ReferenceEditing::endsWithOpeningPair(m_content.text(), selection) && m_previousSelection &&
        selection.baseOffset == m_previousSelection->baseOffset + 1) {
        insertRightPairReference();
    }
    // Read again, because the insertion may have moved the caret.
    m_previousSelection = m_content.selection();
}

void EditedCardController::undo()
{
    if (m_history.undoAble()) {
        // The present card and caret are handed over so that redo can come back to them; redo does
        // the same for undo.
        restore(m_history.undo(m_card, m_content.selection()));
    }
}

void EditedCardController::redo()
{
    if (m_history.redoAble()) {
        restore(m_history.redo(m_card, m_content.selection()));
    }
}

// Undo and redo bring back the content and the caret; the title stays.
void EditedCardController::restore(const HistoryManager::Entry &entry)
{
    // Stopped while the text is put back, because that change runs through onContentValueChanged,
    // which pushes to the history.
    m_history.stop();
    m_content.setText(entry.card.content());
    updateHistoryFlags();
    emit contentFocusRequested();
    // Only after setText, since the selection belongs to the restored text and is checked against
    // it.
    try {
        m_content.setSelection(entry.selection);
    } catch (const std::out_of_range &) {
        // A selection the restored text cannot hold leaves the caret alone.
    }
    onContentChanged(m_content.text());
    m_history.start();
}

std::optional<QString> EditedCardController::textInsideReference() const
{
    return ReferenceEditing::textInsideReference(m_content.text(), m_content.selection());
}

QVariant EditedCardController::referenceTextAtCaret() const
{
    // Outside a reference QML receives undefined, which stays distinct from a reference with empty
    // text.
    const std::optional<QString> text = textInsideReference();
    return text ? QVariant(*text) : QVariant();
}

void EditedCardController::popReferenceSuggestionsIfPossible()
{
    if (!textInsideReference()) {
        return;
    }
    emit contentFocusRequested();
    setShowingReferenceSuggestions(true);
    // Called directly, as opening the list changes no content and so nothing else would fill it.
    refreshReferenceSuggestions();
}

void EditedCardController::closeReferenceSuggestionsOverlayEntry()
{
    setShowingReferenceSuggestions(false);
}

void EditedCardController::setShowingReferenceSuggestions(bool showing)
{
    if (showing != m_showingReferenceSuggestions) {
        m_showingReferenceSuggestions = showing;
        emit showingReferenceSuggestionsChanged();
    }
}

void EditedCardController::refreshReferenceSuggestions()
{
    const std::optional<QString> query =
        ReferenceEditing::suggestionQuery(m_content.text(), m_content.selection());
    // Without a query at the caret there is nothing to suggest, and the list closes. A failed
    // search differs: it leaves the list open but empty.
    if (!query) {
        setShowingReferenceSuggestions(false);
        return;
    }
    m_referenceSuggestions =
        reportingFailure([&] { return m_repository->listKeloCardsByFuzzyName(*query); });
    // The old row may lie beyond the end of the new list.
    setHighlightedReferenceSuggestion(0);
    emit referenceSuggestionsChanged();
}

void EditedCardController::setHighlightedReferenceSuggestion(int row)
{
    // The row is stored unchecked and must lie within the list, because
    // chooseHighlightedReferenceSuggestion reads the suggestion at it.
    if (row != m_highlightedReferenceSuggestion) {
        m_highlightedReferenceSuggestion = row;
        emit highlightedReferenceSuggestionChanged();
    }
}

void EditedCardController::moveReferenceHighlight(int rows)
{
    // With three suggestions the highlight stays between 0 and 2 and does not wrap around. For an
    // empty list last is -1, and the upper bound is raised to 0 because std::clamp needs bounds in
    // order.
    const int last = int(m_referenceSuggestions.size()) - 1;
    setHighlightedReferenceSuggestion(
        std::clamp(m_highlightedReferenceSuggestion + rows, 0, std::max(last, 0)));
}

bool EditedCardController::chooseHighlightedReferenceSuggestion()
{
    // False tells the caller that no suggestion was taken and the content is unchanged.
    if (!m_showingReferenceSuggestions || m_referenceSuggestions.isEmpty()) {
        return false;
    }
    chooseReferenceSuggestion(m_referenceSuggestions.at(m_highlightedReferenceSuggestion).title());
    return true;
}

QVariantList EditedCardController::referenceSuggestions() const
{
    return KeloCardValue::toVariantList(m_referenceSuggestions);
}

void EditedCardController::setReferenceSuggestionsHeight(qreal height)
{
    // A height of 0 is ignored, so the last real height is kept.
    if (height != 0 && height != m_referenceSuggestionsHeight) {
        m_referenceSuggestionsHeight = height;
        emit referenceSuggestionsHeightChanged();
    }
}

void EditedCardController::chooseReferenceSuggestion(const QString &title)
{
    // Closed first: the change of the content below then does not search for suggestions again.
    closeReferenceSuggestionsOverlayEntry();
    const std::optional<ReferenceEditing::Choice> choice =
        ReferenceEditing::chooseSuggestion(m_content.text(), m_content.selection(), title);
    if (choice) {
        m_content.setValue(choice->text, TextSelection::collapsed(choice->caret));
        onContentChanged(m_content.text());
    }
}

bool EditedCardController::saveToDatabase()
{
    return save(SaveChoice::ifUnchanged);
}

// Writes the edited card over a stored one that changed meanwhile. If the stored card was deleted,
// the text is still saved as a new card.
bool EditedCardController::overwriteStoredCard()
{
    return save(SaveChoice::overwrite);
}

// Leaves the stored card as it is and writes the edited one under a new id.
bool EditedCardController::keepBothCards()
{
    return save(SaveChoice::asNewCard);
}

void EditedCardController::backToEditing()
{
    setSaveConflict(false);
}

// The look at the stored card and the write are one transaction, so no other
// writer gets in between.
bool EditedCardController::save(SaveChoice choice)
{
    closeReferenceSuggestionsOverlayEntry();
    setSaveConflict(false);
    // Text still in the tag field belongs to the card and has to be added before the card is
    // copied for writing.
    if (!m_tagInputText.isEmpty()) {
        submitTagInput();
    }
    CardSaveService::Options options;
    if (isAddWithFrom()) {
        options.firstParentId = m_arguments.from.constFirst().id();
    }
    std::optional<KeloCard> saved;
    // Declared outside the transaction because the result is needed again after it, to report a
    // deleted card.
    StoredCardVersion::Change change = StoredCardVersion::Change::none;
    try {
        saved = m_repository->database().transaction([&]() -> std::optional<KeloCard> {
            change = m_storedVersion.changeTo(m_repository->retrieveKeloCardById(m_card.id()));
            // Only a plain save stops at a changed card; the empty result leads to the conflict
            // below with nothing written. A deleted card is no conflict: cardToWrite gives it a
            // new id.
            if (change == StoredCardVersion::Change::changed && choice == SaveChoice::ifUnchanged) {
                return std::nullopt;
            }
            KeloCard card = cardToWrite(choice, change);
            CardSaveService(*m_repository).save(card, options);
            return card;
        });
    } catch (const std::exception &error) {
        // The text goes to the cached copy at once, without waiting for the delay. The card and
        // m_storedVersion are untouched, so the same save can be tried again.
        m_cachedCopy.flush();
        emit saveFailed(saveErrorText(error));
        return false;
    }
    if (!saved) {
        setSaveConflict(true);
        return false;
    }
    afterSaved(*saved, m_card.id());
    if (change == StoredCardVersion::Change::deleted) {
        emit savedAsNewCard();
    }
    return true;
}

KeloCard EditedCardController::cardToWrite(SaveChoice choice,
                                           StoredCardVersion::Change change) const
{
    if (choice != SaveChoice::asNewCard && change != StoredCardVersion::Change::deleted) {
        return m_card;
    }
    // Changes a copy, so m_card keeps its id if the write fails. The id comes from a newly made
    // KeloCard, and the times are emptied because they belong to the old card.
    KeloCard card = m_card;
    card.setId(KeloCard().id());
    card.setCreatedAt(std::nullopt);
    card.setUpdatedAt(std::nullopt);
    return card;
}

void EditedCardController::afterSaved(const KeloCard &saved, const QString &editedId)
{
    // Before the cached copies are dropped, or the pending write would bring the old text back
    // after the save.
    m_cachedCopy.cancel();
    // Dropped under the id the card had in the editor, as a card saved as new has a different one.
    m_repository->dropCachedCopyOf(editedId);
    // The stored card, with the times the database gave it.
    m_card = storedCopyOf(saved);
    // From here on the card just written is the basis of comparison; otherwise the next save would
    // take this one for a change by someone else.
    m_storedVersion = StoredCardVersion(m_card);
    emit cardChanged();
    emit cardSaved();
    clean();
}

void EditedCardController::setSaveConflict(bool conflict)
{
    if (conflict != m_saveConflict) {
        m_saveConflict = conflict;
        emit saveConflictChanged();
    }
}

void EditedCardController::clean()
{
    // The second argument is isAdd: an empty card replaces the copy kept for a card being added.
    m_repository->saveToStorage(KeloCard(), true);
}

// The card is saved already: a failure to read it back is only logged.
KeloCard EditedCardController::storedCopyOf(const KeloCard &saved)
{
    try {
        // If the card is not found, the one handed to the save stands in for it.
        return m_repository->retrieveKeloCardById(saved.id()).value_or(saved);
    } catch (const std::exception &error) {
        LOG_ERROR() << "reading the saved card back failed:" << error.what();
        return saved;
    }
}

KeloCardValue EditedCardController::savedCard()
{
    // Looked up by the title of m_card, which afterSaved has set to the stored card. A failure is
    // reported and gives a default-constructed value.
    return reportingFailure(
        [this] { return KeloCardValue(m_repository->retrieveKeloCardByTitle(m_card.title())); });
}
