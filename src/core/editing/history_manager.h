#pragma once

#include "cards/kelo_card.h"
#include "editing/text_selection.h"

#include <QList>

// The undo and redo stacks of one editing session. Every entry holds its own
// copy of a card (cards copy on write: a copy keeps its text when the card
// changes) and the selection of that moment. The undo stack keeps at most
// maximumCharacters of content in all: the oldest entries of a long card's
// history go first. The redo stack has no limit.
class HistoryManager {
public:
    static constexpr qsizetype defaultMaximumCharacters = 32'000'000;

    explicit HistoryManager(qsizetype maximumCharacters = defaultMaximumCharacters);

    struct Entry {
        KeloCard card;
        TextSelection selection;
    };

    // Records a state to undo to and forgets what could be redone; nothing
    // happens while paused or when the card's title and content equal those
    // of the newest entry.
    void push(const KeloCard &card, const TextSelection &selection);
    // Takes the newest entry and keeps the given current state for redo.
    // Throws std::logic_error when there is nothing to undo.
    Entry undo(const KeloCard &card, const TextSelection &selection);
    // Takes the newest redo entry and keeps the given current state for undo.
    // Throws std::logic_error when there is nothing to redo.
    Entry redo(const KeloCard &card, const TextSelection &selection);

    bool undoAble() const;
    bool redoAble() const;

    void clear();
    void stop();
    void start();
    bool isPaused() const;

private:
    bool shouldPush(const KeloCard &card) const;
    void dropOldestBeyondLimit();
    static Entry copyOf(const KeloCard &card, const TextSelection &selection);
    static Entry transfer(QList<Entry> &from, QList<Entry> &to, const KeloCard &card,
                          const TextSelection &selection, const char *emptyMessage);

    QList<Entry> m_undoStack;
    QList<Entry> m_redoStack;
    qsizetype m_maximumCharacters;
    bool m_paused = false;
};
