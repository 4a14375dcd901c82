/*
 * Holds the sort mode, direction and layout of a card list and makes the list again when its order
 * or the cards behind it change. Each rebuild takes all cards, lets the subclass pick from them in
 * loadCards, sorts the result and hands it to the model in one go. The setters do nothing for an
 * unchanged value, store a new one before they signal it, and rebuild only where the order depends
 * on it.
 */
#include "card_list_sorter_controller.h"

#include "cards/card_sorting.h"
#include "log/app_log.h"
#include "settings/display_preferences.h"

#include <QCoreApplication>
#include <exception>

namespace {
struct MenuEntry {
    CardSortMode mode;
    const char *text;
};

// The sort menu's modes after Random, in the order the menu shows them.
const MenuEntry keyedEntries[] = {
    {CardSortMode::updatedAt, QT_TRANSLATE_NOOP("Messages", "Date Edited")},
    {CardSortMode::contentLength, QT_TRANSLATE_NOOP("Messages", "Content Length")},
    {CardSortMode::linkCount, QT_TRANSLATE_NOOP("Messages", "Links ")},
    {CardSortMode::backlinkCount, QT_TRANSLATE_NOOP("Messages", "Backlinks ")},
    {CardSortMode::parentCount, QT_TRANSLATE_NOOP("Messages", "Parents")},
    {CardSortMode::childCount, QT_TRANSLATE_NOOP("Messages", "Children ")},
};
const MenuEntry randomEntry{CardSortMode::random, QT_TRANSLATE_NOOP("Messages", "Random")};

// The text stays English here, since QT_TRANSLATE_NOOP only marks it for translation.
QVariantMap menuItem(const MenuEntry &entry)
{
    return {{QStringLiteral("mode"), int(entry.mode)},
            {QStringLiteral("text"), QString::fromUtf8(entry.text)}};
}

// Takes the modes as one unbroken range from random to contentLength, so a mode added outside
// these two ends would be refused.
bool isSortMode(int mode)
{
    return mode >= int(CardSortMode::random) && mode <= int(CardSortMode::contentLength);
}
} // namespace

// The list stays empty here, because loadCards is pure virtual and cannot be reached from this
// constructor. A subclass calls showCards in its own constructor.
CardListSorterController::CardListSorterController(CardListModel *allCards, QObject *parent)
    : QObject(parent), m_allCards(allCards, this),
      m_detailMode(DisplayPreferences::instance().detailCardMode())
{
    connect(&m_allCards, &AllCardsSource::changed, this,
            &CardListSorterController::allCardsChanged);
}

void CardListSorterController::setDetailMode(bool detailMode)
{
    if (m_detailMode == detailMode) {
        return;
    }
    m_detailMode = detailMode;
    DisplayPreferences::instance().setDetailCardMode(detailMode);
    emit detailModeChanged();
}

// Only stores and signals the choice; a subclass whose cards depend on it has to make the list
// again itself.
void CardListSorterController::setIncludeReferences(bool include)
{
    if (m_includeReferences == include) {
        return;
    }
    m_includeReferences = include;
    emit includeReferencesChanged();
}

void CardListSorterController::setSortMode(CardSortMode mode)
{
    if (m_sortMode == mode) {
        return;
    }
    m_sortMode = mode;
    emit sortModeChanged();
    // The direction is reset directly and not through setAscending, which would make the list and
    // jump to the top a second time.
    if (m_ascending) {
        m_ascending = false;
        emit ascendingChanged();
    }
    showCards();
    emit jumpToTopRequested();
}

void CardListSorterController::setSortModeNumber(int mode)
{
    // The number arrives as a plain int through the property, so it is checked before the cast; a
    // refused one leaves the mode as it was.
    if (!isSortMode(mode)) {
        LOG_ERROR() << "no sort mode" << mode;
        return;
    }
    setSortMode(CardSortMode(mode));
}

void CardListSorterController::setAscending(bool ascending)
{
    if (m_ascending == ascending) {
        return;
    }
    m_ascending = ascending;
    emit ascendingChanged();
    showCards();
    emit jumpToTopRequested();
}

QVariantList CardListSorterController::sortMenuEntries(bool offerRandom) const
{
    QVariantList entries;
    if (offerRandom) {
        entries.append(menuItem(randomEntry));
    }
    for (const MenuEntry &entry : keyedEntries) {
        entries.append(menuItem(entry));
    }
    return entries;
}

void CardListSorterController::showCards()
{
    try {
        QList<KeloCard> cards = loadCards(m_allCards.cards());
        CardSorting::sortCards(cards, m_sortMode, m_ascending);
        // Reached only when loading and sorting both succeeded, which is why an exception leaves
        // the shown list untouched.
        m_cards.setCards(cards);
    } catch (const std::exception &error) {
        LOG_ERROR() << "the list could not be made again:" << error.what();
    }
}

void CardListSorterController::allCardsChanged()
{
    showCards();
}
