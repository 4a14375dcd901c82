/*
 * Decides under which title each note of an import is stored, or that it is refused. Titles handed
 * out are remembered in m_claimed because their cards may not be in the database yet, so both
 * places are asked before a numbered title is given.
 */
#include "mdimport/import_titles.h"

#include "cards/card_save_service.h"
#include "cards/kelo_card_repository.h"
#include "storage/my_database.h"

ImportTitles::ImportTitles(KeloCardRepository &cards) : m_cards(cards) {}

std::optional<ImportTitles::Claim> ImportTitles::claim(const QString &wanted)
{
    Claim claim{wanted, std::nullopt};
    if (!m_claimed.contains(wanted)) {
        if (const auto row = m_cards.database().retrieveKeloCardRowByTitle(wanted)) {
            const KeloCard existing = m_cards.supplyRowToKeloCard(*row);
            if (existing.hasContent() || !existing.tags().isEmpty()) {
                return std::nullopt;
            }
            claim.filled = existing;
        }
    } else {
        // The suffix is added to the wanted title each time: "Note" gives "Note (2)", then "Note
        // (3)", not "Note (2) (3)".
        for (int n = 2; !isFree(claim.title); ++n) {
            claim.title = CardSaveService::withSuffix(wanted, QStringLiteral(" (%1)").arg(n));
        }
    }
    m_claimed.insert(claim.title);
    return claim;
}

bool ImportTitles::isFree(const QString &title)
{
    return !m_claimed.contains(title) && !m_cards.database().retrieveKeloCardRowByTitle(title);
}
