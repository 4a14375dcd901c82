#include "cards/stored_card_version.h"

StoredCardVersion::StoredCardVersion(const KeloCard &stored)
    : m_stored(true), m_updatedAt(stored.updatedAt()), m_title(stored.title()),
      m_content(stored.content())
{
}

StoredCardVersion::Change
StoredCardVersion::changeTo(const std::optional<KeloCard> &storedNow) const
{
    if (!storedNow) {
        return m_stored ? Change::deleted : Change::none;
    }
    // A card saved under this id since, by someone else, is a change too.
    const bool same = m_stored && storedNow->updatedAt() == m_updatedAt &&
                      storedNow->title() == m_title && storedNow->content() == m_content;
    return same ? Change::none : Change::changed;
}
