/*
 * Runs cards through the save service and then checks both the card object, which the service
 * changes in place, and what the repository has stored. The cases cover how a title is completed
 * or made unique, how titles in double brackets turn into child cards, and what remains after a
 * refused save. Reading the card back by its final title ties the two views together.
 */
#include "card_fixture.h"
#include "cards/card_save_service.h"
#include "storage/database_error.h"

#include <QRegularExpression>
#include <QtTest>

// The save path shared by the editor and the command line.
class TestCardSaveService : public QObject {
    Q_OBJECT

private:
    static KeloCard draft(const QString &title, const QString &content)
    {
        KeloCard card;
        card.setTitle(title);
        card.setContent(content);
        return card;
    }

private Q_SLOTS:
    void titles_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("pattern");
        // The saved title holds the time of saving, which the test can't know, so the rows give
        // patterns for its shape. The anchors rule out stray text before or after it.
        QTest::newRow("empty gets the time") << ""
                                             << ""
                                             << R"(^\d\d-\d\d \d\d:\d\d$)";
        QTest::newRow("duplicate gets a suffix") << "Plan"
                                                 << "Plan"
                                                 << R"(^Plan_\d\d-\d\d \d\d:\d\d$)";
        QTest::newRow("case differs: no suffix") << "plan"
                                                 << "Plan"
                                                 << "^Plan$";
        // One space stands for each break, with \r\n counting as a single one. The break at the
        // end leaves a space too, so the title is not trimmed afterwards.
        QTest::newRow("line breaks become spaces") << ""
                                                   << "a\nb\r\nc\rd\u2028e\u2029f\n"
                                                   << "^a b c d e f $";
    }

    void titles()
    {
        QFETCH(QString, existing);
        QFETCH(QString, title);
        QFETCH(QString, pattern);
        CardFixture f;
        if (!existing.isEmpty()) {
            f.save(existing);
        }
        CardSaveService service(f.cards);
        KeloCard card = draft(title, QStringLiteral("body"));
        service.save(card, {});
        QVERIFY2(QRegularExpression(pattern).match(card.title()).hasMatch(),
                 qPrintable(card.title()));
        // The card that was there before has empty content, so finding the body under the final
        // title shows that the new card was reached and not the old one.
        QCOMPARE(f.byTitle(card.title()).content(), QStringLiteral("body"));
    }

    void savingAgainKeepsItsOwnTitle()
    {
        CardFixture f;
        CardSaveService service(f.cards);
        KeloCard card = draft(QStringLiteral("Mine"), QStringLiteral("text\n\n"));
        service.save(card, {});
        // By now the title is taken in the database, but by this very card, so no suffix may be
        // added. The line breaks at the end of the content are dropped on saving.
        service.save(card, {});
        QCOMPARE(card.title(), QStringLiteral("Mine"));
        QCOMPARE(f.byTitle(QStringLiteral("Mine")).content(), QStringLiteral("text"));
    }

    void missingReferencesBecomeChildCards()
    {
        CardFixture f;
        CardSaveService service(f.cards);
        KeloCard card =
            draft(QStringLiteral("Main"), QStringLiteral("see [[X]] and [[X]] and [[Main]]"));
        // The first text ends up as a tag with its blanks trimmed; the second is the identifier of
        // a card and is empty here. X is named twice and Main names itself, so just one card may
        // be made.
        service.save(card, {QStringLiteral(" pending "), QString()});
        const KeloCard x = f.byTitle(QStringLiteral("X"));
        QCOMPARE(x.content(), QString());
        QCOMPARE(CardFixture::titles(x.from()), QStringList{QStringLiteral("Main")});
        // The child card is dated at least two seconds before the present.
        QVERIFY(*x.createdAt() <= QDateTime::currentDateTime().addSecs(-2));
        const KeloCard main = f.byTitle(QStringLiteral("Main"));
        QCOMPARE(CardFixture::titles(main.references()), QStringList{QStringLiteral("X")});
        // The object passed in keeps two references, while the stored card above has X alone.
        QCOMPARE(card.references().size(), 2);
        QCOMPARE(main.tags(), QStringList{QStringLiteral("pending")});
        QCOMPARE(f.cards.watchListAllKeloCards().first().size(), 2);
    }

    // An abandoned "[[" names no card: nothing is made, the text stays.
    void blankReferencesMakeNoCards()
    {
        CardFixture f;
        CardSaveService service(f.cards);
        const QString content = QStringLiteral("a [[]] b [[   ]] c [[Real]]");
        KeloCard card = draft(QStringLiteral("Main"), content);
        service.save(card, {});
        // Main and Real are the two cards; neither the empty nor the blank brackets added one.
        QCOMPARE(CardFixture::titles(f.cards.watchListAllKeloCards().first()).size(), 2);
        const KeloCard main = f.byTitle(QStringLiteral("Main"));
        QCOMPARE(main.content(), content);
        QCOMPARE(CardFixture::titles(main.references()), QStringList{QStringLiteral("Real")});
    }

    void refusedSaveLeavesNoReferencedCards()
    {
        CardFixture f;
        CardSaveService service(f.cards);
        // A title of 600 characters is refused. The bracketed title would make a card in an
        // accepted save, so the empty list below shows that nothing is stored before the refusal
        // or that it is taken back.
        KeloCard card = draft(QString(600, QLatin1Char('t')), QStringLiteral("see [[New one]]"));
        QVERIFY_THROWS_EXCEPTION(ValidationError, service.save(card, {}));
        QVERIFY(f.cards.watchListAllKeloCards().first().isEmpty());
    }

    void newChildComesBeforeItsTouchedParent()
    {
        CardFixture f;
        const KeloCard parent = f.save(QStringLiteral("Parent"));
        f.save(QStringLiteral("Other"));
        CardSaveService service(f.cards);
        KeloCard child = draft(QStringLiteral("Child"), QString());
        child.setFrom({parent});
        service.save(child, {QString(), parent.id()});
        const QStringList order = CardFixture::titles(f.cards.watchListAllKeloCards().first());
        QCOMPARE(order.first(), QStringLiteral("Child"));
        // Child is known to be at index 0 here. Were Parent missing, its index would be -1 and the
        // check would fail, so this also proves that Parent is listed.
        QVERIFY(order.indexOf(QStringLiteral("Parent")) > order.indexOf(QStringLiteral("Child")));
    }
};

QTEST_GUILESS_MAIN(TestCardSaveService)
#include "test_card_save_service.moc"
