/*
 * Checks a cache that keeps typesetting answers as files in a folder, where an answer is found
 * again by its source together with its inline or displayed form. Each test works in a temporary
 * folder of its own: it stores answers, then changes the files or trims the folder, and looks at
 * what find() still returns. Errors are kept just like drawings, and an empty optional means a
 * miss.
 */
#include "ui/text/formula_disk_cache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// MathJax's answers kept between runs.
class TestFormulaDiskCache : public QObject {
    Q_OBJECT

private:
    static MathJaxEngine::Result svg(const QString &text) { return {true, text, {}}; }

private slots:
    void answersComeBackAsKept_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::newRow("a drawing") << true << "<svg>∑ 中</svg>";
        QTest::newRow("a TeX error") << false << "Missing close brace";
        // An empty drawing is still an answer: find() has to return it and not treat the empty
        // text as a miss.
        QTest::newRow("an empty drawing") << true << "";
    }

    void answersComeBackAsKept()
    {
        QFETCH(bool, ok);
        QFETCH(QString, text);
        QTemporaryDir folder;
        const FormulaDiskCache cache(folder.path());
        // The text goes into svg or error depending on ok, and the other one stays empty, so a
        // mix-up of the two fields shows.
        const MathJaxEngine::Result result{ok, ok ? text : QString(), ok ? QString() : text};
        cache.store(QStringLiteral("a^2"), false, result);
        const std::optional<MathJaxEngine::Result> found = cache.find(QStringLiteral("a^2"), false);
        QVERIFY(found);
        QCOMPARE(found->ok, ok);
        QCOMPARE(found->svg, result.svg);
        QCOMPARE(found->error, result.error);
        // Shown inline or displayed, the same source is another answer.
        QVERIFY(!cache.find(QStringLiteral("a^2"), true));
        QVERIFY(!cache.find(QStringLiteral("a^3"), false));
    }

    // A damaged or emptied file is typeset again, never drawn.
    void damagedFilesAreMisses()
    {
        QTemporaryDir folder;
        const FormulaDiskCache cache(folder.path());
        cache.store(QStringLiteral("x"), false, svg(QStringLiteral("<svg/>")));
        const QStringList files = QDir(folder.path()).entryList(QDir::Files);
        // One answer makes exactly one file, so the file overwritten below is the one that find()
        // reads.
        QCOMPARE(files.size(), 1);
        for (const QByteArray &bytes : {QByteArray(), QByteArray("garbage")}) {
            QFile file(QDir(folder.path()).filePath(files.first()));
            // Opening for writing creates the file again if the lookup before has removed it.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
            QVERIFY(!cache.find(QStringLiteral("x"), false));
        }
    }

    // Past its size the folder loses the least recently used answers.
    void trimKeepsTheRecentlyUsed()
    {
        QTemporaryDir folder;
        const QString drawing(1000, QLatin1Char('d'));
        // The limit is chosen so that three answers of 1000 characters fit and four don't: trim()
        // has to drop exactly one.
        const FormulaDiskCache cache(folder.path(), 3500);
        for (const QString source : {"first", "second", "third", "fourth"}) {
            cache.store(source, false, svg(drawing));
            QTest::qWait(20); // distinct times
        }
        // A lookup counts as use, so "second" is now the oldest, although "first" was stored
        // before it.
        QVERIFY(cache.find(QStringLiteral("first"), false)); // used again: recent
        cache.trim();
        QVERIFY(cache.find(QStringLiteral("first"), false));
        QVERIFY(!cache.find(QStringLiteral("second"), false));
        QVERIFY(cache.find(QStringLiteral("third"), false));
        QVERIFY(cache.find(QStringLiteral("fourth"), false));
    }
};

QTEST_GUILESS_MAIN(TestFormulaDiskCache)
#include "test_formula_disk_cache.moc"
