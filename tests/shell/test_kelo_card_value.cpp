/*
 * Builds cards in memory and checks what KeloCardValue makes of them: link titles and counts,
 * copies, the empty value and lists of variants. Neither a database nor a window is needed.
 */
#include "support/test_cards.h"
#include "ui/shell/kelo_card_value.h"

#include <QTest>

// What the QML tiles read of a card.
class TestKeloCardValue : public QObject {
    Q_OBJECT

private slots:
    void childThatIsAlsoParentShowsAsParentOnly();
    void cloneIsADeepCopy();
    void emptyValueReadsEmpty();
    void listsRoundTripThroughQml();
};

void TestKeloCardValue::childThatIsAlsoParentShowsAsParentOnly()
{
    KeloCard card(QStringLiteral("id"), QStringLiteral("card"));
    card.setFrom(shallowCards({"both", "parent"}));
    card.setTo(shallowCards({"child", "both"}));

    const KeloCardValue value(card);

    QCOMPARE(value.parentTitles(), QStringList({"both", "parent"}));
    QCOMPARE(value.childTitles(), QStringList{"child"});
    QCOMPARE(value.parentCount(), 2);
    // The titles leave out "both", but the count still takes every entry of setTo(), so it may
    // exceed the number of titles.
    QCOMPARE(value.childCount(), 2);
}

void TestKeloCardValue::cloneIsADeepCopy()
{
    KeloCard card(QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("content"));
    card.setTags({QStringLiteral("tag")});
    const KeloCardValue value(card);

    KeloCard copy = value.clone().card();
    copy.setTitle(QStringLiteral("changed"));

    QCOMPARE(value.title(), QStringLiteral("title"));
    // A second clone still equals the original card, so the change stayed in the first copy.
    QCOMPARE(value.clone().card(), card);
}

void TestKeloCardValue::emptyValueReadsEmpty()
{
    const KeloCardValue empty;

    QVERIFY(!empty.isValid());
    QCOMPARE(empty.title(), QString());
    QCOMPARE(empty.childCount(), 0);
    QVERIFY(!empty.clone().isValid());
    // Only card() throws on an empty value; the getters and clone() used above do not, so callers
    // of card() check isValid() first.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, empty.card());
}

void TestKeloCardValue::listsRoundTripThroughQml()
{
    const QList<KeloCard> cards = shallowCards({"a", "b"});
    QVariantList values = KeloCardValue::toVariantList(cards);
    // Four entries go in and two cards come out: foreign and empty values are skipped, and the
    // order is kept.
    values.append(QStringLiteral("not a card"));
    values.append(QVariant::fromValue(KeloCardValue()));

    QCOMPARE(KeloCardValue::fromVariantList(values), cards);
}

QTEST_GUILESS_MAIN(TestKeloCardValue)
#include "test_kelo_card_value.moc"
