/*
 * Builds a LargeArray by pushing bytes one at a time and another at its final size, then checks
 * that the two are equal, that a copy outlives the shrinking of its source, and that the shrunk
 * array keeps its first half.
 */
#include "cards/large_array_allocator.h"

#include <QtTest>

// Arrays on either side of the size that moves them onto their own mapping
// keep every byte through growth, copies and shrinking, up to the last one.
class TestLargeArray : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bytesSurviveGrowthCopyAndShrink_data()
    {
        constexpr qsizetype hugePage = qsizetype(2) << 20;
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("empty") << qsizetype(0);
        QTest::newRow("one byte") << qsizetype(1);
        QTest::newRow("one byte short of a huge page") << hugePage - 1;
        QTest::newRow("one huge page") << hugePage;
        QTest::newRow("one byte over") << hugePage + 1;
        QTest::newRow("five huge pages and a partial small page") << 5 * hugePage + 4095;
    }

    void bytesSurviveGrowthCopyAndShrink()
    {
        QFETCH(qsizetype, size);
        // Since 7 * 4096 is a multiple of 256, i * 7 alone would repeat in each 4096-byte block
        // and hide a misplaced one. The second term shifts the pattern: byte 0 is 0, byte 4096 is
        // 28672 + 1, which is 1 as a char.
        const auto byteAt = [](qsizetype i) { return char(i * 7 + i / 4096); };
        LargeArray<char> grown;
        for (qsizetype i = 0; i < size; ++i) {
            grown.push_back(byteAt(i));
        }
        LargeArray<char> exact(size_t(size), 0);
        for (qsizetype i = 0; i < size; ++i) {
            exact[size_t(i)] = byteAt(i);
        }
        QVERIFY(grown == exact);
        const LargeArray<char> copy = exact;
        // Integer division, so sizes 0 and 1 both shrink to an empty array.
        exact.resize(size_t(size / 2));
        exact.shrink_to_fit();
        for (qsizetype i = 0; i < size / 2; ++i) {
            QCOMPARE(exact[size_t(i)], byteAt(i));
        }
        for (qsizetype i = 0; i < size; ++i) {
            QCOMPARE(copy[size_t(i)], byteAt(i));
        }
    }
};

QTEST_APPLESS_MAIN(TestLargeArray)
#include "test_large_array.moc"
