#pragma once

#include "cards/kelo_card.h"
#include "ui/shell/kelo_card_value.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The argument of the card view's route.
class CardViewScreenArguments {
    Q_GADGET
    QML_VALUE_TYPE(cardViewScreenArguments)
    Q_PROPERTY(KeloCardValue keloCard READ keloCardValue CONSTANT)
    Q_PROPERTY(QString heroPrefix MEMBER heroPrefix CONSTANT)
public:
    KeloCard keloCard;
    // Prefix of the shared-element tag: the list's prefix followed by the card id.
    QString heroPrefix;

    KeloCardValue keloCardValue() const { return keloCard; }
};

Q_DECLARE_METATYPE(CardViewScreenArguments)
