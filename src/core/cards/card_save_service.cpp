/*
 * Turns an edited card into rows. A save checks the limits, settles the title, trims the content,
 * resolves the references in it and writes the card, with the steps from the title onwards in one
 * transaction. The order matters: the references are matched against the final title, and cards
 * made for unknown titles are written before the card that names them. The title rules also work
 * alone, for callers that write the card themselves.
 */
#include "cards/card_save_service.h"

#include "cards/kelo_card_repository.h"
#include "storage/my_database.h"
#include "storage/table_schema.h"
#include "storage/text_length.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <stdexcept>

namespace {

[[noreturn]] void refuse(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

void checkLimits(const KeloCard &card)
{
    // Measured in UTF-8 bytes, not characters: an "é" counts as two.
    if (card.content().toUtf8().size() > CardSaveService::maxContentBytes) {
        refuse(QCoreApplication::translate(
                   "Messages", "The content is larger than @size MB; split it into several cards")
                   .replace(QStringLiteral("@size"),
                            QString::number(CardSaveService::maxContentBytes / (1024 * 1024))));
    }
    for (const QString &title : card.referenceTitles()) {
        if (title.size() > Schema::maxTextLength) {
            refuse(QCoreApplication::translate("Messages",
                                               "The reference [[@title…]] is longer "
                                               "than a title may be (@length characters)")
                       .replace(QStringLiteral("@length"), QString::number(Schema::maxTextLength))
                       // Last, so that nothing is filled into the title itself.
                       .replace(QStringLiteral("@title"), TextLength::leftUnits(title, 40)));
        }
    }
}

QString withoutTrailingWhitespace(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    return text.left(end);
}
} // namespace

CardSaveService::CardSaveService(KeloCardRepository &repository) : m_repository(repository) {}

QString CardSaveService::withSuffix(const QString &title, const QString &suffix)
{
    // The suffix always survives whole. Were the limit 10, the four units of " (2)" would leave at
    // most six for the title.
    return TextLength::leftUnits(title, Schema::maxTextLength - suffix.size()) + suffix;
}

QString CardSaveService::defaultTitle(const QDateTime &time)
{
    return time.toString(QStringLiteral("MM-dd HH:mm"));
}

QString CardSaveService::singleLineTitle(const QString &title)
{
    // The pair "\r\n" stands first, so it becomes one space instead of two.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    return QString(title).replace(lineBreak, QStringLiteral(" "));
}

void CardSaveService::save(KeloCard &card, const Options &options)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Runs before the card is touched or a transaction opened, so a refusal leaves both as they
    // were.
    checkLimits(card);
    // A blank tag input adds nothing, since addTag trims and skips empty names.
    card.addTag(options.pendingTag);
    // All or nothing: a refused card leaves no referenced cards behind.
    m_repository.database().transaction([&] {
        fillTitle(card, now);
        card.setContent(withoutTrailingWhitespace(card.content()));
        fillReferences(card, now);
        if (!options.firstParentId.isEmpty()) {
            m_repository.touchKeloCardRow(options.firstParentId);
        }
        m_repository.createOrUpdateKeloCard(card);
    });
}

// A taken "Plan" saved on 6 May at 12:34 becomes "Plan_05-06 12:34", and " (2)" follows if that is
// taken too. The card's own id goes into each lookup, so its stored title does not count as a
// duplicate.
void CardSaveService::fillTitle(KeloCard &card, const QDateTime &now)
{
    card.setTitle(singleLineTitle(card.title()));
    if (card.title().isEmpty()) {
        card.setTitle(freeTitle(defaultTitle(now), card.id()));
    } else if (m_repository.hasDuplicatedTitle(card.title(), card.id())) {
        card.setTitle(
            freeTitle(withSuffix(card.title(), QLatin1Char('_') + defaultTitle(now)), card.id()));
    }
}

QString CardSaveService::freeTitle(const QString &wanted, const QString &cardId)
{
    QString title = wanted;
    for (int n = 2; m_repository.hasDuplicatedTitle(title, cardId); ++n) {
        // Starts again from the wanted title, so " (3)" replaces " (2)" instead of following it.
        title = withSuffix(wanted, QStringLiteral(" (%1)").arg(n));
    }
    return title;
}

void CardSaveService::fillReferences(KeloCard &card, const QDateTime &now)
{
    const QStringList titles = card.referenceTitles();
    if (titles.isEmpty()) {
        // Clears what an earlier content referred to.
        card.setReferences({});
        return;
    }
    QHash<QString, KeloCard> byTitle;
    for (const KeloCard &existing : m_repository.listKeloCardsByTitles(titles)) {
        byTitle.insert(existing.title(), existing);
    }
    // A new card mentioning its own title refers to itself, not to a new twin.
    byTitle.insert(card.title(), KeloCard::shallow(card.id(), card.title()));
    for (const QString &title : titles) {
        if (byTitle.contains(title)) {
            continue;
        }
        KeloCard created;
        created.setTitle(title);
        created.setCreatedAt(now.addSecs(-2));
        created.setFrom({KeloCard::shallow(card.id(), card.title())});
        m_repository.createOrUpdateKeloCard(created);
        // Remembered, so a title mentioned twice creates one card.
        byTitle.insert(title, KeloCard::shallow(created.id(), created.title()));
    }
    QList<KeloCard> references;
    for (const QString &title : titles) {
        // Every title has an entry by now. Walking the titles keeps the order of the content, and
        // a title mentioned twice is listed twice; a mention of the card itself is left out.
        const KeloCard &reference = byTitle[title];
        if (reference.id() != card.id()) {
            references.append(reference);
        }
    }
    card.setReferences(references);
}
