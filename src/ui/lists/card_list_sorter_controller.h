#pragma once

#include "all_cards_source.h"
#include "cards/card_sort_mode.h"
#include "ui/home/card_list_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The shared state of the screens that list cards in an order the user
// picks: the sort mode and direction, the layout (whole cards or title chips)
// and the list shown. A subclass says which cards are listed; the list is
// made again from the list of all cards whenever that list, the sort mode or
// the direction changes.
class CardListSorterController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the list controllers")
    Q_PROPERTY(CardListModel *cards READ cards CONSTANT)
    Q_PROPERTY(bool detailMode READ detailMode WRITE setDetailMode NOTIFY detailModeChanged)
    Q_PROPERTY(bool includeReferences READ includeReferences WRITE setIncludeReferences NOTIFY
                   includeReferencesChanged)
    Q_PROPERTY(int sortMode READ sortModeNumber WRITE setSortModeNumber NOTIFY sortModeChanged)
    Q_PROPERTY(bool ascending READ ascending WRITE setAscending NOTIFY ascendingChanged)
    Q_PROPERTY(bool sorted READ sorted NOTIFY sortModeChanged)
public:
    // The list of all cards is the given one, or else the app-wide one
    // (followed when the interface is rebuilt). The layout starts as the
    // last one chosen on any list screen.
    explicit CardListSorterController(CardListModel *allCards = nullptr, QObject *parent = nullptr);

    CardListModel *cards() { return &m_cards; }
    bool detailMode() const { return m_detailMode; }
    // Also remembered for the next list screen.
    void setDetailMode(bool detailMode);
    bool includeReferences() const { return m_includeReferences; }
    void setIncludeReferences(bool include);
    CardSortMode sortMode() const { return m_sortMode; }
    // A new mode starts largest first and jumps the list to its top.
    void setSortMode(CardSortMode mode);
    bool ascending() const { return m_ascending; }
    // Jumps the list to its top.
    void setAscending(bool ascending);
    // Whether the list is sorted by a key (not in its own order).
    bool sorted() const { return m_sortMode != CardSortMode::random; }

    // The entries of the sort menu, in order: each a map of "mode" (the
    // number of the sort mode) and "text" (the English text, translated where
    // shown).
    Q_INVOKABLE QVariantList sortMenuEntries(bool offerRandom) const;

signals:
    void detailModeChanged();
    void includeReferencesChanged();
    void sortModeChanged();
    void ascendingChanged();
    // The screen shows the top of the list.
    void jumpToTopRequested();

protected:
    // The cards to list, in the list's own order, from all cards.
    virtual QList<KeloCard> loadCards(const QList<KeloCard> &allCards) = 0;
    // Makes the list again: loadCards, sorted. A load that fails leaves the
    // list as it was.
    void showCards();
    // The list of all cards changed; by default the list is made again.
    virtual void allCardsChanged();

private:
    int sortModeNumber() const { return int(m_sortMode); }
    void setSortModeNumber(int mode);

    CardListModel m_cards;
    AllCardsSource m_allCards;
    bool m_detailMode = true;
    bool m_includeReferences = false;
    CardSortMode m_sortMode = CardSortMode::random;
    bool m_ascending = false;
};
