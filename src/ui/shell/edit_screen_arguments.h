#pragma once

#include "cards/kelo_card.h"
#include "ui/shell/kelo_card_value.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The argument of the card editor's route.
class EditScreenArguments {
    Q_GADGET
    QML_VALUE_TYPE(editScreenArguments)
    Q_PROPERTY(bool hasKeloCard READ hasKeloCard CONSTANT)
    Q_PROPERTY(KeloCardValue keloCard READ keloCardValue CONSTANT)
    Q_PROPERTY(QVariantList from READ fromValues CONSTANT)
    Q_PROPERTY(bool toEditedCardView MEMBER toEditedCardView CONSTANT)
public:
    // The card to edit; absent for a new card.
    std::optional<KeloCard> keloCard;
    // Parents preset for a new card.
    QList<KeloCard> from;
    // After a successful save, show the saved card instead of going back.
    bool toEditedCardView = false;

    // From the named options of a QML call: keloCard, from, toEditedCardView.
    static EditScreenArguments fromOptions(const QVariantMap &options);

    bool hasKeloCard() const { return keloCard.has_value(); }
    KeloCardValue keloCardValue() const;
    QVariantList fromValues() const;
};

Q_DECLARE_METATYPE(EditScreenArguments)
