/*
 * Checks that a queue of formula requests hands out the latest one first, also when pushes and
 * takes alternate, and that closing it drops what is waiting and what is pushed later.
 */
#include "ui/text/formula_queue.h"

#include <QTest>

// Formulas wait newest first, and a closed queue keeps nothing.
class TestFormulaQueue : public QObject {
    Q_OBJECT

private slots:
    void newestFirstAndClosing();
};

namespace {
FormulaRequest request(const QString &source)
{
    FormulaRequest request;
    request.source = source;
    return request;
}

QString takeSource(FormulaQueue &queue)
{
    // An empty result becomes "(none)", so the tests can compare plain strings in both cases.
    const std::optional<FormulaRequest> taken = queue.takeNewest();
    return taken ? taken->source : QStringLiteral("(none)");
}
} // namespace

void TestFormulaQueue::newestFirstAndClosing()
{
    FormulaQueue queue;
    for (const char *source : {"a", "b", "c"}) {
        queue.push(request(QString::fromLatin1(source)));
    }
    QCOMPARE(takeSource(queue), QStringLiteral("c"));
    queue.push(request(QStringLiteral("d")));
    QCOMPARE(takeSource(queue), QStringLiteral("d"));
    // "c" and "d" are gone, so "b" is next. "a" is left waiting on purpose, to show that close()
    // discards it.
    QCOMPARE(takeSource(queue), QStringLiteral("b"));

    queue.close();
    QCOMPARE(takeSource(queue), QStringLiteral("(none)"));
    queue.push(request(QStringLiteral("e")));
    QCOMPARE(takeSource(queue), QStringLiteral("(none)"));
}

QTEST_GUILESS_MAIN(TestFormulaQueue)
#include "test_formula_queue.moc"
