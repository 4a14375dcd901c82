/*
 * Keeps undo and redo steps as two stacks of card and selection, newest last. push() records a
 * state and empties the redo stack; undo() and redo() take an entry from one stack and put the
 * caller's current state onto the other, so steps can be walked both ways. A limit on content
 * characters trims the undo stack. Pausing affects push() alone.
 */
#include "editing/history_manager.h"

#include <algorithm>
#include <stdexcept>

HistoryManager::HistoryManager(qsizetype maximumCharacters) : m_maximumCharacters(maximumCharacters)
{
}

void HistoryManager::push(const KeloCard &card, const TextSelection &selection)
{
    // A skipped push also leaves the redo stack alone, so moving the caret does not lose the steps
    // to redo.
    if (m_paused || !shouldPush(card)) {
        return;
    }
    m_redoStack.clear();
    m_undoStack.append(copyOf(card, selection));
    dropOldestBeyondLimit();
}

HistoryManager::Entry HistoryManager::undo(const KeloCard &card, const TextSelection &selection)
{
    return transfer(m_undoStack, m_redoStack, card, selection, "nothing to undo");
}

HistoryManager::Entry HistoryManager::redo(const KeloCard &card, const TextSelection &selection)
{
    Entry entry = transfer(m_redoStack, m_undoStack, card, selection, "nothing to redo");
    // Redoing grows the undo stack, so the limit applies again; undo() only shrinks it.
    dropOldestBeyondLimit();
    return entry;
}

bool HistoryManager::undoAble() const
{
    return !m_undoStack.isEmpty();
}

bool HistoryManager::redoAble() const
{
    return !m_redoStack.isEmpty();
}

void HistoryManager::clear()
{
    m_undoStack.clear();
    m_redoStack.clear();
}

void HistoryManager::stop()
{
    m_paused = true;
}

void HistoryManager::start()
{
    m_paused = false;
}

bool HistoryManager::isPaused() const
{
    return m_paused;
}

bool HistoryManager::shouldPush(const KeloCard &card) const
{
    if (m_undoStack.isEmpty()) {
        return true;
    }
    // Compares with the newest entry only and ignores the selection.
    const KeloCard &top = m_undoStack.last().card;
    return top.title() != card.title() || top.content() != card.content();
}

// The newest entries whose contents fit in the limit stay, and always the newest.
void HistoryManager::dropOldestBeyondLimit()
{
    qsizetype kept = 0;
    qsizetype characters = 0;
    // With a limit of 10 and contents of 4, 5 and 3 characters from the newest back, the sum
    // reaches 12 at the third, so kept stays 2.
    for (auto entry = m_undoStack.crbegin(); entry != m_undoStack.crend(); ++entry, ++kept) {
        characters += entry->card.content().size();
        if (characters > m_maximumCharacters) {
            break;
        }
    }
    // The minimum of 1 holds on to a newest entry that is over the limit by itself. Callers have
    // just appended one, so the count to remove is not negative.
    m_undoStack.remove(0, m_undoStack.size() - std::max<qsizetype>(kept, 1));
}

HistoryManager::Entry HistoryManager::copyOf(const KeloCard &card, const TextSelection &selection)
{
    return {card, selection};
}

// Takes the newest entry of `from` and puts a copy of the current state onto `to`.
HistoryManager::Entry HistoryManager::transfer(QList<Entry> &from, QList<Entry> &to,
                                               const KeloCard &card, const TextSelection &selection,
                                               const char *emptyMessage)
{
    // Throws before either stack changes; undoAble() and redoAble() tell beforehand whether there
    // is an entry.
    if (from.isEmpty()) {
        throw std::logic_error(emptyMessage);
    }
    Entry entry = from.takeLast();
    to.append(copyOf(card, selection));
    return entry;
}
