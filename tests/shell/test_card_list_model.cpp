/*
 * Gives CardListModel one list after another and checks which model signals carry it from the old
 * rows to the new ones. Differences should arrive as inserts, removals, moves and data changes, so
 * that indexes held by a view stay with their cards; a list that repeats an id gives a reset
 * instead. Cards are built from single letters, so a text such as "cabd" describes a whole list
 * and its order. A QAbstractItemModelTester is attached to the model in each test and checks that
 * it stays consistent while it changes.
 */
#include "ui/home/card_list_model.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTest>

// The model follows new lists by rows, never by a reset.
class TestCardListModel : public QObject {
    Q_OBJECT

private slots:
    void rowsFollowTheList_data();
    void rowsFollowTheList();
    void editedCardMovesWithItsRow();
    void changedCardIsReportedAsData();
    void repeatedIdResetsTheModel();
};

namespace {
// Cards whose id and title are the letters of the text.
QList<KeloCard> cards(const char *ids)
{
    QList<KeloCard> list;
    // Equal letters give equal cards, so a letter found in two texts is the same unchanged card,
    // perhaps in another row. The text "ca" gives card c, then card a.
    for (const char *c = ids; *c; ++c) {
        const QString id{QLatin1Char(*c)};
        list.append(KeloCard(id, id, QStringLiteral("content of ") + id));
    }
    return list;
}

// Reads the ids through the role, as a view does, so the test covers data() as well as the order
// of the rows.
QStringList rowIds(const CardListModel &model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row) {
        ids.append(model.index(row).data(CardListModel::CardIdRole).toString());
    }
    return ids;
}

QStringList idsOf(const QList<KeloCard> &list)
{
    QStringList ids;
    for (const KeloCard &card : list) {
        ids.append(card.id());
    }
    return ids;
}
} // namespace

// The numbers count signals, not rows: the first list adds three rows with one insert. In
// "everything at once", a goes alone and d and e go together, which makes two removals; f moves in
// front of b and c, which is one move; x and y go in at separate places, which is two inserts.
void TestCardListModel::rowsFollowTheList_data()
{
    QTest::addColumn<QList<KeloCard>>("before");
    QTest::addColumn<QList<KeloCard>>("after");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("moved");

    QTest::newRow("first list") << QList<KeloCard>() << cards("abc") << 1 << 0 << 0;
    QTest::newRow("new card on top") << cards("abc") << cards("xabc") << 1 << 0 << 0;
    QTest::newRow("card deleted") << cards("abc") << cards("ac") << 0 << 1 << 0;
    QTest::newRow("card edited to top") << cards("abcd") << cards("cabd") << 0 << 0 << 1;
    QTest::newRow("everything at once") << cards("abcdef") << cards("xfbyc") << 2 << 2 << 1;
    QTest::newRow("all deleted") << cards("abc") << QList<KeloCard>() << 0 << 1 << 0;
}

void TestCardListModel::rowsFollowTheList()
{
    QFETCH(QList<KeloCard>, before);
    QFETCH(QList<KeloCard>, after);
    QFETCH(int, inserted);
    QFETCH(int, removed);
    QFETCH(int, moved);
    CardListModel model;
    // In this mode a broken model rule, such as a row count that doesn't match the announced rows,
    // fails the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setCards(before);
    // The spies are made after the first setCards(), so filling the model is not counted.
    QSignalSpy insertedSpy(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removedSpy(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy movedSpy(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy resetSpy(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &CardListModel::cardsChanged);

    model.setCards(after);

    QCOMPARE(rowIds(model), idsOf(after));
    QCOMPARE(insertedSpy.size(), inserted);
    QCOMPARE(removedSpy.size(), removed);
    QCOMPARE(movedSpy.size(), moved);
    QCOMPARE(resetSpy.size(), 0);
    // One call gives one cardsChanged, however many row signals it took.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(model.count(), after.size());
}

void TestCardListModel::editedCardMovesWithItsRow()
{
    CardListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setCards(cards("abcd"));
    // A persistent index follows its row through moves. It starts on c in row 2 and would become
    // invalid if the model removed the row and inserted it again.
    const QPersistentModelIndex third(model.index(2));

    QList<KeloCard> after = cards("cabd");
    // The card is both moved and changed in one update, so the model has to take over the new
    // content as well as the new place.
    after[0].setContent(QStringLiteral("edited"));
    model.setCards(after);

    // Row 0 with the title c shows that the index went along with its card and did not stay at the
    // old position.
    QCOMPARE(third.row(), 0);
    QCOMPARE(third.data(CardListModel::TitleRole).toString(), QStringLiteral("c"));
    QCOMPARE(model.at(0).content(), QStringLiteral("edited"));
}

void TestCardListModel::changedCardIsReportedAsData()
{
    CardListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setCards(cards("abcd"));
    QSignalSpy dataChanged(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy layout(&model, &QAbstractItemModel::rowsMoved);

    // The ids and their order stay the same, so only the contents of rows 1 and 2 differ and no
    // row may move.
    QList<KeloCard> after = cards("abcd");
    after[1].setTitle(QStringLiteral("B"));
    after[2].setTags({QStringLiteral("tag")});
    model.setCards(after);

    QCOMPARE(layout.size(), 0);
    // Changed rows next to each other are reported together: one signal covers rows 1 to 2. Its
    // first two arguments are the first and the last changed index.
    QCOMPARE(dataChanged.size(), 1);
    QCOMPARE(dataChanged[0][0].toModelIndex().row(), 1);
    QCOMPARE(dataChanged[0][1].toModelIndex().row(), 2);
    QCOMPARE(model.index(1).data(CardListModel::TitleRole).toString(), QStringLiteral("B"));
    QCOMPARE(model.at(2).tags(), QStringList{QStringLiteral("tag")});
}

void TestCardListModel::repeatedIdResetsTheModel()
{
    CardListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setCards(cards("ab"));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // With two cards of id a, the id no longer says which new row the old row a belongs to, so
    // rows can't be matched. The model resets once and keeps both cards.
    model.setCards(cards("aba"));

    QCOMPARE(reset.size(), 1);
    QCOMPARE(rowIds(model), QStringList({"a", "b", "a"}));
}

QTEST_GUILESS_MAIN(TestCardListModel)
#include "test_card_list_model.moc"
