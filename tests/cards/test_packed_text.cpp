/*
 * Builds PackedText from raw bytes and from QString, and holds it against what QString makes of
 * the same input. One table lists valid and broken byte sequences with the storage form expected
 * for each, the other lists strings that must not be held as UTF-8. Equality and hash are compared
 * too, so a text has to be the same key whichever way it was built.
 */
#include "cards/packed_text.h"

#include <QTest>

class TestPackedText : public QObject {
    Q_OBJECT

private slots:
    // Whatever the bytes, the text is the one Qt decodes from them, in the
    // form the text alone decides: broken bytes become U+FFFD and a byte
    // order mark at the start is dropped, which leaves mostly ASCII here.
    void fromUtf8GivesWhatQtDecodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The expected form fits a comparison of sizes: the "chinese" row takes 6 bytes in UTF-8
        // but 4 in UTF-16, so it is not kept, while "note", one Chinese character and "x" take 10
        // against 16 and are.
        QTest::addColumn<bool>("keptAsUtf8");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("ascii") << QByteArray("* a note\n") << true;
        QTest::newRow("accents") << QByteArray("na\xc3\xafve caf\xc3\xa9") << true;
        QTest::newRow("ascii with a little chinese") << QByteArray("note \xe5\x8d\xa1 x") << true;
        QTest::newRow("chinese") << QByteArray("\xe5\x8d\xa1\xe7\x89\x87") << false;
        QTest::newRow("outside the basic plane") << QByteArray("\xf0\x9d\x92\x9c a") << true;
        // The length is given because the constructor would otherwise stop at the nul and leave
        // only "a".
        QTest::newRow("nul inside") << QByteArray("a\0b", 3) << true;
        // The literal is split because a hex escape takes in every hex digit after it, so "a", "b"
        // and "c" would join the last byte.
        QTest::newRow("byte order mark first") << QByteArray("\xef\xbb\xbf"
                                                             "abc")
                                               << true;
        QTest::newRow("byte order mark inside") << QByteArray("ab\xef\xbb\xbf"
                                                              "cdef")
                                                << true;
        QTest::newRow("cut at the end") << QByteArray("abc\xe5\x8d") << true;
        QTest::newRow("continuation without a start") << QByteArray("ab\x80"
                                                                    "cd")
                                                      << true;
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf"
                                                      "b")
                                        << true;
        QTest::newRow("encoded surrogate") << QByteArray("a\xed\xa0\x80"
                                                         "b")
                                           << false;
        QTest::newRow("beyond U+10FFFF") << QByteArray("a\xf4\x90\x80\x80"
                                                       "b")
                                         << false;
        QTest::newRow("byte never in UTF-8") << QByteArray("a\xff"
                                                           "b")
                                             << true;
        QTest::newRow("latin-1") << QByteArray("caf\xe9") << true;
    }

    void fromUtf8GivesWhatQtDecodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, keptAsUtf8);
        const QString decoded = QString::fromUtf8(bytes);
        const PackedText text = PackedText::fromUtf8(bytes);
        QCOMPARE(text.toString(), decoded);
        // Sizes count UTF-16 units, not stored bytes: the row outside the basic plane has 6 bytes
        // and size 4.
        QCOMPARE(text.size(), decoded.size());
        QCOMPARE(text.isEmpty(), decoded.isEmpty());
        QCOMPARE(text.isUtf8(), keptAsUtf8);
        QCOMPARE(text, PackedText(decoded));
        QCOMPARE(qHash(text), qHash(PackedText(decoded)));
        QCOMPARE(text.toUtf8(), decoded.toUtf8());
        // Longer than any decoded row, so a tail that decodeInto() failed to cut off would show.
        QString buffer = QStringLiteral("left over from a longer text before");
        QCOMPARE(text.decodeInto(buffer), decoded);
    }

    // Texts only UTF-16 holds faithfully stay UTF-16.
    void textsWithoutAFaithfulUtf8FormStayUtf16_data()
    {
        QTest::addColumn<QString>("text");
        // UTF-8 cannot encode half of a surrogate pair, so a round trip would put a replacement in
        // its place.
        QTest::newRow("lone high surrogate at the end") << QStringLiteral("abc") + QChar(0xd835);
        QTest::newRow("lone low surrogate") << QStringLiteral("a") + QChar(0xdc9c) + u'b';
        // The mark can be encoded, but decoding drops it at the start: 4 units would come back as
        // 3.
        QTest::newRow("byte order mark first") << QChar(0xfeff) + QStringLiteral("abc");
    }

    void textsWithoutAFaithfulUtf8FormStayUtf16()
    {
        QFETCH(QString, text);
        const PackedText packed(text);
        QVERIFY(!packed.isUtf8());
        QCOMPARE(packed.toString(), text);
        QCOMPARE(packed.size(), text.size());
    }

    void differentTextsDiffer()
    {
        QVERIFY(PackedText(QStringLiteral("abc")) != PackedText(QStringLiteral("abd")));
        // The second text is the beginning of the first, so a comparison that stopped at the
        // shorter length would call them equal.
        QVERIFY(PackedText(QStringLiteral("卡片")) != PackedText(QStringLiteral("卡")));
        QVERIFY(PackedText() == PackedText(QString()));
    }
};

QTEST_APPLESS_MAIN(TestPackedText)
#include "test_packed_text.moc"
