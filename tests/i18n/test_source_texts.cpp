#include "i18n/ts_messages.h"
#include "ui/i18n/translation_catalogue.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

// Every text that lupdate finds in the application's code (qsTranslate and
// QT_TRANSLATE_NOOP in QML, translate and QT_TRANSLATE_NOOP in C++) has its
// Chinese in the catalogue. A text written with qsTr or tr lands in a context
// of its own file, which the catalogue does not have, and fails here too.
class TestSourceTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextHasItsChinese_data();
    void everyTextHasItsChinese();

private:
    QList<TsMessage> m_texts;
    QTranslator m_chinese;
};

void TestSourceTexts::initTestCase()
{
    QVERIFY(m_chinese.load(catalogueFor(QLocale(QLocale::Chinese, QLocale::China))));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString extracted = dir.filePath(QStringLiteral("extracted_zh_CN.ts"));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lupdate.start(QStringLiteral(VINTREL_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-extensions"), QStringLiteral("qml,cpp,h"),
                   QStringLiteral(VINTREL_SOURCE_DIR), QStringLiteral("-ts"), extracted});
    QVERIFY2(lupdate.waitForFinished(-1), qPrintable(lupdate.errorString()));
    QCOMPARE(lupdate.exitStatus(), QProcess::NormalExit);
    QCOMPARE(lupdate.exitCode(), 0);
    QFile file(extracted);
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_texts = readTsMessages(file);
    QVERIFY(!m_texts.isEmpty());
}

void TestSourceTexts::everyTextHasItsChinese_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    for (const TsMessage &text : std::as_const(m_texts)) {
        QTest::addRow("%s: \"%s\"", qUtf8Printable(text.context), qUtf8Printable(text.source))
            << text.context << text.source;
    }
}

void TestSourceTexts::everyTextHasItsChinese()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QVERIFY(!m_chinese.translate(qUtf8Printable(context), qUtf8Printable(source)).isEmpty());
}

QTEST_GUILESS_MAIN(TestSourceTexts)
#include "test_source_texts.moc"
