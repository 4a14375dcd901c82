#pragma once

#include "cards/kelo_card.h"
#include "ui/shell/kelo_card_value.h"

#include <QObject>

// The argument of the card view's route.
class CardViewScreenArguments {
    Q_GADGET
    Q_PROPERTY(KeloCardValue keloCard READ keloCardValue CONSTANT)
    Q_PROPERTY(QString heroPrefix MEMBER heroPrefix CONSTANT)
public:
    KeloCard keloCard;
    // Prefix of the shared-element tag: the list's prefix followed by the card id.
    QString heroPrefix;

    KeloCardValue keloCardValue() const { return keloCard; }
};

Q_DECLARE_METATYPE(CardViewScreenArguments)
