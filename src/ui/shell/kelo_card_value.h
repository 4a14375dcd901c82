#pragma once

#include "cards/kelo_card.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// A card as the QML screens see it: read-only fields for display, and the card
// itself for handing back to the routing operations and controllers. An empty
// value holds no card.
class KeloCardValue {
    Q_GADGET
    QML_VALUE_TYPE(keloCardValue)
    Q_PROPERTY(bool isValid READ isValid CONSTANT)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString content READ content CONSTANT)
    Q_PROPERTY(QStringList tags READ tags CONSTANT)
    Q_PROPERTY(QStringList parentTitles READ parentTitles CONSTANT)
    Q_PROPERTY(QStringList childTitles READ childTitles CONSTANT)
    Q_PROPERTY(int parentCount READ parentCount CONSTANT)
    Q_PROPERTY(int childCount READ childCount CONSTANT)
    Q_PROPERTY(int linkCount READ linkCount CONSTANT)
    Q_PROPERTY(int backlinkCount READ backlinkCount CONSTANT)
    Q_PROPERTY(int contentLength READ contentLength CONSTANT)
    Q_PROPERTY(QString humanizedUpdatedAt READ humanizedUpdatedAt CONSTANT)
    Q_PROPERTY(QString humanizedUpdatedAtWithYear READ humanizedUpdatedAtWithYear CONSTANT)
public:
    KeloCardValue() = default;
    KeloCardValue(const KeloCard &card); // implicit: cards pass to QML as they are

    // A deep copy, for handing to the next screen instead of a list's card.
    Q_INVOKABLE KeloCardValue clone() const;

    bool isValid() const { return m_card.has_value(); }
    // The card; throws std::logic_error on an empty value.
    const KeloCard &card() const;

    QString id() const;
    QString title() const;
    QString content() const;
    QStringList tags() const;
    QStringList parentTitles() const;
    // Children that are not also parents.
    QStringList childTitles() const;
    int parentCount() const;
    // All children, parents among them included.
    int childCount() const;
    // Cards the card refers to, cards referring to it.
    int linkCount() const;
    int backlinkCount() const;
    // In UTF-16 code units.
    int contentLength() const;
    QString humanizedUpdatedAt() const;
    QString humanizedUpdatedAtWithYear() const;

    static QVariantList toVariantList(const QList<KeloCard> &cards);
    // The cards of a QML list of card values; other entries are skipped.
    static QList<KeloCard> fromVariantList(const QVariantList &values);

    bool operator==(const KeloCardValue &other) const { return m_card == other.m_card; }

private:
    std::optional<KeloCard> m_card;
};

Q_DECLARE_METATYPE(KeloCardValue)
