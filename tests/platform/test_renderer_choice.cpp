/*
 * Checks RendererChoice::prefersSoftware against a temporary folder that takes the place of the
 * device folder. Each data row lists the file names to create there, at most one environment
 * variable to set, and the expected answer, so the result does not depend on the machine's own
 * graphics devices.
 */
#include "platform/renderer_choice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The software renderer is preferred where OpenGL would run on the processor,
// unless Qt was told which renderer to use.
class TestRendererChoice : public QObject {
    Q_OBJECT

private slots:
    // An empty variable name means that the row sets none.
    void softwareWithoutARenderNode_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("software");
        const QStringList none;
        const QStringList renderNode{QStringLiteral("card0"), QStringLiteral("renderD128")};
        // A card entry alone does not count: only the list with renderD128 lets a row without
        // variables expect false.
        const QStringList displayOnly{QStringLiteral("card0")};
        QTest::newRow("no devices at all") << none << QByteArray() << QByteArray() << true;
        QTest::newRow("a render node") << renderNode << QByteArray() << QByteArray() << false;
        QTest::newRow("a display without a render node")
            << displayOnly << QByteArray() << QByteArray() << true;
        // The variable outweighs the render node, which by itself would give false.
        QTest::newRow("Mesa told to draw on the processor")
            << renderNode << QByteArray("LIBGL_ALWAYS_SOFTWARE") << QByteArray("1") << true;
        // The value 0 does not count as a choice of renderer: with no devices the answer stays
        // true, as in the first row.
        QTest::newRow("Mesa told not to")
            << none << QByteArray("LIBGL_ALWAYS_SOFTWARE") << QByteArray("0") << true;
        // Either Qt variable turns the answer to false even with no devices, where it would
        // otherwise be true.
        QTest::newRow("Qt Quick's backend chosen")
            << none << QByteArray("QT_QUICK_BACKEND") << QByteArray("rhi") << false;
        QTest::newRow("the graphics interface chosen")
            << none << QByteArray("QSG_RHI_BACKEND") << QByteArray("opengl") << false;
    }

    void softwareWithoutARenderNode()
    {
        QFETCH(QStringList, devices);
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(bool, software);
        QTemporaryDir folder;
        for (const QString &device : devices) {
            // Opening for writing is enough to create the entry; the file stays empty.
            QFile file(QDir(folder.path()).filePath(device));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Clears values inherited from the shell, and any left by a failed row, because a failing
        // QCOMPARE returns before the qunsetenv at the end.
        for (const char *name : {"LIBGL_ALWAYS_SOFTWARE", "QT_QUICK_BACKEND", "QSG_RHI_BACKEND"}) {
            qunsetenv(name);
        }
        if (!variable.isEmpty()) {
            qputenv(variable.constData(), value);
        }
        QCOMPARE(RendererChoice::prefersSoftware(folder.path()), software);
        qunsetenv(variable.constData());
    }
};

QTEST_GUILESS_MAIN(TestRendererChoice)
#include "test_renderer_choice.moc"
