/*
 * Sorts and shuffles small hand-made card lists in place and compares the order that comes out.
 * The helpers build cards with known keys and boil a list down to its titles or ids, so an
 * expected order is a short literal. Sorting is checked against keys without ties, and shuffling
 * against fixed orders, reordered input and a second seed.
 */
#include "cards/card_sorting.h"

#include <QTest>
#include <algorithm>

// Makes the enum known to Qt's meta-type system, through which the test data columns store and
// fetch it.
Q_DECLARE_METATYPE(CardSortMode)

// Sorting cards by each key in both directions, and the shuffle that gives
// the same order for the same cards and seed in every run.
class TestCardSorting : public QObject {
    Q_OBJECT

private slots:
    void sortsByTheKey_data();
    void sortsByTheKey();
    void cardWithoutTimeSortsAsOldest();
    void shuffleIsTheSameInEveryRun_data();
    void shuffleIsTheSameInEveryRun();
    void shuffleDependsOnlyOnTheIdsAndSeed();
    void seedsGiveDifferentOrders();
};

namespace {
// Card times are whole seconds after this fixed moment, so no result depends on the clock.
const QDateTime base = QDateTime::fromSecsSinceEpoch(1'700'000'000);

QList<KeloCard> shallowCards(int count)
{
    QList<KeloCard> cards;
    for (int i = 0; i < count; ++i) {
        cards.append(KeloCard::shallow(QStringLiteral("s%1").arg(i), QString()));
    }
    return cards;
}

// The title doubles as the id. `counts` must hold four numbers, in the order children, parents,
// backlinks, links.
KeloCard card(const QString &title, const QString &content, int created, int updated,
              const QList<int> &counts)
{
    KeloCard made(title, title, content);
    made.setCreatedAt(base.addSecs(created));
    made.setUpdatedAt(base.addSecs(updated));
    made.setTo(shallowCards(counts[0]));
    made.setFrom(shallowCards(counts[1]));
    made.setReferenced(shallowCards(counts[2]));
    made.setReferences(shallowCards(counts[3]));
    return made;
}

// Three cards whose keys differ in every mode; counts are children,
// parents, backlinks and links. "𝑥" is two UTF-16 units.
QList<KeloCard> threeCards()
{
    return {card(QStringLiteral("A"), QStringLiteral("𝑥𝑥"), 1, 3, {1, 0, 0, 2}),
            card(QStringLiteral("B"), QString(), 3, 1, {3, 1, 3, 0}),
            card(QStringLiteral("C"), QStringLiteral("abc"), 2, 2, {0, 2, 1, 1})};
}

// With titles of one letter the joined string reads as the order, such as "BCA".
QString titles(const QList<KeloCard> &cards)
{
    QString result;
    for (const KeloCard &card : cards) {
        result += card.title();
    }
    return result;
}

// Ids sharing their first characters, as ids of another generator might.
QList<KeloCard> numberedCards(int count)
{
    QList<KeloCard> cards;
    for (int i = 0; i < count; ++i) {
        cards.append(KeloCard(QStringLiteral("card-%1").arg(i), QString::number(i)));
    }
    return cards;
}

QStringList ids(const QList<KeloCard> &cards)
{
    QStringList result;
    for (const KeloCard &card : cards) {
        result.append(card.id());
    }
    return result;
}
} // namespace

void TestCardSorting::sortsByTheKey_data()
{
    QTest::addColumn<CardSortMode>("mode");
    QTest::addColumn<QString>("largestFirst");

    // The random mode leaves the list as it is in both directions; the shuffle is a separate call.
    QTest::newRow("random keeps the order") << CardSortMode::random << "ABC";
    QTest::newRow("created") << CardSortMode::createdAt << "BCA";
    QTest::newRow("updated") << CardSortMode::updatedAt << "ACB";
    QTest::newRow("children") << CardSortMode::childCount << "BAC";
    QTest::newRow("parents") << CardSortMode::parentCount << "CBA";
    QTest::newRow("backlinks") << CardSortMode::backlinkCount << "BCA";
    QTest::newRow("links") << CardSortMode::linkCount << "ACB";
    // A has 4 units, C has 3 and B none, hence ACB. Counting visible characters would give A only
    // 2 and put C first.
    QTest::newRow("content length in UTF-16 units") << CardSortMode::contentLength << "ACB";
}

void TestCardSorting::sortsByTheKey()
{
    QFETCH(CardSortMode, mode);
    QFETCH(QString, largestFirst);
    QString smallestFirst = largestFirst;
    if (mode != CardSortMode::random) {
        // Reversing is right only because no two cards share a key in any mode: "BCA" becomes
        // "ACB". A tie would make the smallest-first order depend on how equal cards are placed.
        std::reverse(smallestFirst.begin(), smallestFirst.end());
    }

    QList<KeloCard> descending = threeCards();
    CardSorting::sortCards(descending, mode, false);
    QList<KeloCard> ascending = threeCards();
    CardSorting::sortCards(ascending, mode, true);

    QCOMPARE(titles(descending), largestFirst);
    QCOMPARE(titles(ascending), smallestFirst);
}

void TestCardSorting::cardWithoutTimeSortsAsOldest()
{
    QList<KeloCard> cards = threeCards();
    KeloCard timeless(QStringLiteral("T"), QStringLiteral("T"));
    // Put in the second place, so the card has to move to pass. The others were updated at 3, 2
    // and 1 seconds (A, C, B), and the one without a time follows them.
    cards.insert(1, timeless);

    CardSorting::sortCards(cards, CardSortMode::updatedAt, false);

    QCOMPARE(titles(cards), QStringLiteral("ACBT"));
}

void TestCardSorting::shuffleIsTheSameInEveryRun_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("seed");
    QTest::addColumn<QStringList>("order");

    // Orders users saw before: a change of the generator or of the draw
    // would give every user a new Surfing order after an update.
    QTest::newRow("no cards") << 0 << 0 << QStringList{};
    QTest::newRow("one card") << 1 << 0 << QStringList{"card-0"};
    QTest::newRow("six cards, seed 0")
        << 6 << 0 << QStringList{"card-3", "card-4", "card-5", "card-1", "card-2", "card-0"};
    QTest::newRow("six cards, seed 1")
        << 6 << 1 << QStringList{"card-1", "card-3", "card-0", "card-4", "card-5", "card-2"};
}

void TestCardSorting::shuffleIsTheSameInEveryRun()
{
    QFETCH(int, count);
    QFETCH(int, seed);
    QFETCH(QStringList, order);
    QList<KeloCard> cards = numberedCards(count);

    CardSorting::stableShuffle(cards, seed);

    QCOMPARE(ids(cards), order);
}

void TestCardSorting::shuffleDependsOnlyOnTheIdsAndSeed()
{
    QList<KeloCard> newestFirst = numberedCards(50);
    QList<KeloCard> oldestFirst = newestFirst;
    std::reverse(oldestFirst.begin(), oldestFirst.end());
    // After the reversal index 7 holds card-42 (49 - 7). Its title changes but its id doesn't, so
    // the order must stay the same.
    oldestFirst[7].setTitle(QStringLiteral("edited"));

    CardSorting::stableShuffle(newestFirst, 3);
    CardSorting::stableShuffle(oldestFirst, 3);

    QCOMPARE(ids(oldestFirst), ids(newestFirst));
}

void TestCardSorting::seedsGiveDifferentOrders()
{
    // Twenty cards have so many orders that two seeds agreeing by chance is out of the question;
    // with one card they would have to agree.
    QList<KeloCard> first = numberedCards(20);
    QList<KeloCard> second = first;

    CardSorting::stableShuffle(first, 0);
    CardSorting::stableShuffle(second, 1);

    QVERIFY(ids(first) != ids(second));
}

QTEST_GUILESS_MAIN(TestCardSorting)
#include "test_card_sorting.moc"
