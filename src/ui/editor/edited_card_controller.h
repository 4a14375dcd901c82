#pragma once

#include "cached_copy_writer.h"
#include "cards/kelo_card.h"
#include "cards/stored_card_version.h"
#include "editing/history_manager.h"
#include "editing/text_editor_controller.h"
#include "editing/text_selection.h"
#include "ui/shell/edit_screen_arguments.h"
#include "ui/shell/kelo_card_value.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <type_traits>

class KeloCardRepository;

// The editing of one card, from opening the editor to leaving it: the card
// with its title, content, tags and parents; a cached copy of the unsaved card
// after every change; the content's undo history and formatting actions; the
// pop-up of reference suggestions while the caret is inside "[[" … "]]"; and
// the save. The editor screen shows this state and forwards the user's
// actions; one controller lives per opening of the screen.
//
// The content field reports each of its changes with updateContentFromField;
// changes made here (actions, undo, a chosen suggestion) are announced by
// contentValueChanged for the field to follow.
//
// Other writers (the command-line tool, a second window) may change the card
// while it is edited: a save then stops with saveConflict set instead of
// overwriting their change, and the screen offers to overwrite it, to keep
// both cards, or to go back to editing.
class EditedCardController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the editor's route")
    Q_PROPERTY(KeloCardValue card READ cardValue NOTIFY cardChanged)
    Q_PROPERTY(bool isUnsaved READ isUnsaved NOTIFY cardChanged)
    Q_PROPERTY(QVariantList parents READ parents NOTIFY cardChanged)
    Q_PROPERTY(QStringList tags READ tags NOTIFY cardChanged)
    Q_PROPERTY(QString titleHint READ titleHint CONSTANT)
    Q_PROPERTY(bool isAddWithFrom READ isAddWithFrom CONSTANT)
    Q_PROPERTY(bool focusOnTitle READ focusOnTitle CONSTANT)
    Q_PROPERTY(bool focusOnContent READ focusOnContent CONSTANT)
    Q_PROPERTY(bool toEditedCardView READ toEditedCardView CONSTANT)

    Q_PROPERTY(QString contentText READ contentText NOTIFY contentValueChanged)
    Q_PROPERTY(int contentSelectionBase READ contentSelectionBase NOTIFY contentValueChanged)
    Q_PROPERTY(int contentSelectionExtent READ contentSelectionExtent NOTIFY contentValueChanged)

    Q_PROPERTY(bool contentHasFocus READ contentHasFocus WRITE setContentHasFocus NOTIFY
                   contentHasFocusChanged)
    Q_PROPERTY(bool tagInputHasFocus READ tagInputHasFocus WRITE setTagInputHasFocus NOTIFY
                   tagInputHasFocusChanged)
    Q_PROPERTY(bool parentInputHasFocus READ parentInputHasFocus WRITE setParentInputHasFocus NOTIFY
                   parentInputHasFocusChanged)
    Q_PROPERTY(
        QString tagInputText READ tagInputText WRITE setTagInputText NOTIFY tagInputTextChanged)
    Q_PROPERTY(QString parentInputText READ parentInputText WRITE setParentInputText NOTIFY
                   parentInputTextChanged)

    Q_PROPERTY(bool canUndo READ canUndo NOTIFY historyChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY historyChanged)

    Q_PROPERTY(bool showingReferenceSuggestions READ showingReferenceSuggestions NOTIFY
                   showingReferenceSuggestionsChanged)
    Q_PROPERTY(QVariantList referenceSuggestions READ referenceSuggestions NOTIFY
                   referenceSuggestionsChanged)
    Q_PROPERTY(int highlightedReferenceSuggestion READ highlightedReferenceSuggestion NOTIFY
                   highlightedReferenceSuggestionChanged)
    Q_PROPERTY(qreal referenceSuggestionsHeight READ referenceSuggestionsHeight WRITE
                   setReferenceSuggestionsHeight NOTIFY referenceSuggestionsHeightChanged)
    Q_PROPERTY(bool saveConflict READ saveConflict NOTIFY saveConflictChanged)

public:
    // Without a repository, the one in the service registry.
    explicit EditedCardController(const EditScreenArguments &arguments,
                                  KeloCardRepository *repository = nullptr,
                                  QObject *parent = nullptr);
    ~EditedCardController() override;

    // Loads the card or its cached copy and starts recording; the screen's
    // binding calls it once, right after construction.
    void onInit();
    void onClose();

    const KeloCard &card() const { return m_card; }
    KeloCardValue cardValue() const { return m_card; }
    bool isUnsaved() const { return !m_card.createdAt().has_value(); }
    QVariantList parents() const { return KeloCardValue::toVariantList(m_card.from()); }
    QStringList tags() const { return m_card.tags(); }
    QString titleHint() const;
    bool isAddWithFrom() const;
    bool focusOnTitle() const;
    bool focusOnContent() const;
    bool toEditedCardView() const { return m_arguments.toEditedCardView; }

    TextEditorController &contentController() { return m_content; }
    QString contentText() const { return m_content.text(); }
    int contentSelectionBase() const { return int(m_content.selection().baseOffset); }
    int contentSelectionExtent() const { return int(m_content.selection().extentOffset); }

    bool contentHasFocus() const { return m_contentHasFocus; }
    void setContentHasFocus(bool focus);
    bool tagInputHasFocus() const { return m_tagInputHasFocus; }
    void setTagInputHasFocus(bool focus);
    bool parentInputHasFocus() const { return m_parentInputHasFocus; }
    void setParentInputHasFocus(bool focus);
    QString tagInputText() const { return m_tagInputText; }
    void setTagInputText(const QString &text);
    QString parentInputText() const { return m_parentInputText; }
    void setParentInputText(const QString &text);

    bool canUndo() const { return m_canUndo; }
    bool canRedo() const { return m_canRedo; }

    bool showingReferenceSuggestions() const { return m_showingReferenceSuggestions; }
    QVariantList referenceSuggestions() const;
    // The suggestion the keyboard would choose: the first one of a new list.
    int highlightedReferenceSuggestion() const { return m_highlightedReferenceSuggestion; }
    qreal referenceSuggestionsHeight() const { return m_referenceSuggestionsHeight; }
    // The measured height of the suggestion list; 0 keeps the last one.
    void setReferenceSuggestionsHeight(qreal height);

    Q_INVOKABLE void onTitleChanged(const QString &text);
    // The title as it will be saved: on one line.
    Q_INVOKABLE static QString singleLineTitle(const QString &text);
    Q_INVOKABLE void onContentChanged(const QString &text);
    // The content field's state after an edit or a caret move. The text of
    // an input method's composition is not part of the field's text until it
    // is committed, so a composed word becomes one undo step.
    Q_INVOKABLE void updateContentFromField(const QString &text, int selectionBase,
                                            int selectionExtent);

    // Tags and parents.
    Q_INVOKABLE void addTag(const QString &name);
    Q_INVOKABLE void removeTag(const QString &name);
    Q_INVOKABLE QStringList tagSuggestions(const QString &text);
    Q_INVOKABLE void chooseTagSuggestion(const QString &name);
    // Enter in the tag input: the typed text becomes a tag.
    Q_INVOKABLE void submitTagInput();
    Q_INVOKABLE QVariantList parentSuggestions(const QString &text);
    Q_INVOKABLE void addParent(const KeloCardValue &card);
    Q_INVOKABLE void removeParent(const KeloCardValue &card);

    // Formatting and history.
    Q_INVOKABLE void insertBold();
    Q_INVOKABLE void insertItalic();
    Q_INVOKABLE void insertList();
    Q_INVOKABLE void insertLatex();
    Q_INVOKABLE void insertReference();
    Q_INVOKABLE void insertRightPairReference();
    Q_INVOKABLE void insertPairReferenceIfPossible();
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();

    // Reference suggestions.
    std::optional<QString> textInsideReference() const;
    // The text inside the reference at the caret, or undefined.
    Q_INVOKABLE QVariant referenceTextAtCaret() const;
    Q_INVOKABLE void popReferenceSuggestionsIfPossible();
    Q_INVOKABLE void closeReferenceSuggestionsOverlayEntry();
    Q_INVOKABLE void chooseReferenceSuggestion(const QString &title);
    // Moves the highlight by the given number of rows, stopping at the ends.
    Q_INVOKABLE void moveReferenceHighlight(int rows);
    // Chooses the highlighted suggestion; false when none is shown.
    Q_INVOKABLE bool chooseHighlightedReferenceSuggestion();

    // Saves the card; false (with saveFailed) when the database refused it,
    // and false with saveConflict set when the stored card changed since the
    // editor opened it. A card deleted meanwhile is saved as a new card
    // (savedAsNewCard).
    Q_INVOKABLE bool saveToDatabase();
    // Whether a save found the card changed by another writer; the choices
    // below clear it.
    bool saveConflict() const { return m_saveConflict; }
    // Saves over the other writer's change.
    Q_INVOKABLE bool overwriteStoredCard();
    // Saves the edited card as a new card, leaving the stored one as it is;
    // a title already taken gets the time appended.
    Q_INVOKABLE bool keepBothCards();
    // Leaves the conflict unresolved and the text as it is.
    Q_INVOKABLE void backToEditing();
    // The saved card as stored, found by its title, for the card view; an
    // invalid value (with operationFailed) when it cannot be read.
    Q_INVOKABLE KeloCardValue savedCard();

signals:
    void cardChanged();
    void contentValueChanged();
    void contentHasFocusChanged();
    void tagInputHasFocusChanged();
    void parentInputHasFocusChanged();
    void tagInputTextChanged();
    void parentInputTextChanged();
    void historyChanged();
    void showingReferenceSuggestionsChanged();
    void referenceSuggestionsChanged();
    void referenceSuggestionsHeightChanged();
    void highlightedReferenceSuggestionChanged();
    void titleFocusRequested();
    void contentFocusRequested();
    void saveFailed(const QString &message);
    // Another read or write of the notes failed (a suggestion list, a tag's
    // time, the saved card); the message is in the user's words.
    void operationFailed(const QString &message);
    void saveConflictChanged();
    // The card was deleted while it was edited; its text is now a new card.
    void savedAsNewCard();
    // After every successful save.
    void cardSaved();

private:
    bool isAdd() const { return !m_arguments.keloCard.has_value(); }
    template<typename Change> void updateCard(Change change);
    void loadCachedCopy();
    void onContentValueChanged();
    void updateHistoryFlags();
    template<typename Action> void runAction(const char *name);
    void restore(const HistoryManager::Entry &entry);
    void setShowingReferenceSuggestions(bool showing);
    void refreshReferenceSuggestions();
    void setHighlightedReferenceSuggestion(int row);
    enum class SaveChoice { ifUnchanged, overwrite, asNewCard };
    bool save(SaveChoice choice);
    // The edited card as the card to write: a copy, so a refused save
    // leaves the editor's card as it was.
    KeloCard cardToWrite(SaveChoice choice, StoredCardVersion::Change change) const;
    void afterSaved(const KeloCard &saved, const QString &editedId);
    KeloCard storedCopyOf(const KeloCard &saved);
    void setSaveConflict(bool conflict);
    void clean();
    // The call's result; on failure its result type's empty value, with
    // operationFailed.
    template<typename Call> auto reportingFailure(Call call) -> std::invoke_result_t<Call>;

    EditScreenArguments m_arguments;
    KeloCardRepository *m_repository;
    KeloCard m_card;
    // The stored card the text is based on, to notice other writers.
    StoredCardVersion m_storedVersion;
    bool m_saveConflict = false;
    CachedCopyWriter m_cachedCopy;
    bool m_initialised = false;

    TextEditorController m_content;
    HistoryManager m_history;
    // The card as of the last change outside composition. A plain copy: cards
    // copy on write, so it keeps its content when the card changes, without
    // a deep clone (a JSON round trip) on every caret move.
    HistoryManager::Entry m_lastSnapshot;
    std::optional<TextSelection> m_previousSelection;

    bool m_contentHasFocus = false;
    bool m_tagInputHasFocus = false;
    bool m_parentInputHasFocus = false;
    QString m_tagInputText;
    QString m_parentInputText;
    bool m_canUndo = false;
    bool m_canRedo = false;

    bool m_showingReferenceSuggestions = false;
    QList<KeloCard> m_referenceSuggestions;
    qreal m_referenceSuggestionsHeight = 256;
    int m_highlightedReferenceSuggestion = 0;
};
