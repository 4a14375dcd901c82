/*
 * Feeds durationText a table of microsecond counts and compares each result with its exact text:
 * unpadded hours, two digits each for minutes and seconds, six for the fraction.
 */
#include "app/duration_text.h"

#include <QTest>

using namespace std::chrono_literals;

class TestDurationText : public QObject {
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
};

void TestDurationText::texts_data()
{
    QTest::addColumn<qint64>("microseconds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("0:00:00.000000");
    QTest::newRow("under a second") << qint64(412305) << QStringLiteral("0:00:00.412305");
    QTest::newRow("one microsecond") << qint64(1) << QStringLiteral("0:00:00.000001");
    // One hour, two minutes and three seconds are 3723 s, so the row holds 3723000004.
    QTest::newRow("every field") << qint64(std::chrono::microseconds(1h + 2min + 3s + 4us).count())
                                 << QStringLiteral("1:02:03.000004");
    // Hours run past a day without wrapping, and 999999 is the largest fraction before a carry.
    QTest::newRow("many hours")
        << qint64(std::chrono::microseconds(123h + 59min + 59s + 999999us).count())
        << QStringLiteral("123:59:59.999999");
}

void TestDurationText::texts()
{
    QFETCH(qint64, microseconds);
    QFETCH(QString, expected);
    QCOMPARE(durationText(std::chrono::microseconds(microseconds)), expected);
}

QTEST_GUILESS_MAIN(TestDurationText)
#include "test_duration_text.moc"
