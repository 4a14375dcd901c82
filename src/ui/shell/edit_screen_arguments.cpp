/*
 * Converts the card editor's argument between QML's loose options and typed fields. Options left
 * out fall back to an absent card, no parents and false.
 */
#include "edit_screen_arguments.h"

EditScreenArguments EditScreenArguments::fromOptions(const QVariantMap &options)
{
    EditScreenArguments arguments;
    const KeloCardValue card = options.value(QStringLiteral("keloCard")).value<KeloCardValue>();
    // A missing or unusable card option gives an invalid value, which leaves keloCard absent and
    // so means a new card.
    if (card.isValid()) {
        arguments.keloCard = card.card();
    }
    arguments.from = KeloCardValue::fromVariantList(options.value(QStringLiteral("from")).toList());
    arguments.toEditedCardView = options.value(QStringLiteral("toEditedCardView")).toBool();
    return arguments;
}

KeloCardValue EditScreenArguments::keloCardValue() const
{
    return keloCard ? KeloCardValue(*keloCard) : KeloCardValue();
}

QVariantList EditScreenArguments::fromValues() const
{
    return KeloCardValue::toVariantList(from);
}
