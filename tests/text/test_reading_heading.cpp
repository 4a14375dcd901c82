#include "ui/text/reading_heading.h"
#include "ui/text/reading_html_builder.h"

#include <QTest>
#include <QTextDocument>

// The card title above its content in one reading text: the document rich
// text makes of it has one position for each entry of the offset table, and
// a selection copies as the markup it shows, the heading as "# " and title.
class TestReadingHeading : public QObject {
    Q_OBJECT

private slots:
    void selectionCopiesHeadingAndContent_data();
    void selectionCopiesHeadingAndContent();
};

void TestReadingHeading::selectionCopiesHeadingAndContent_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to"); // -1: the end of the document
    QTest::addColumn<QString>("expected");

    const QString content = QStringLiteral("**bold** [[Ref]]\n* item");
    QTest::newRow("everything") << "Title" << content << 0 << -1 << "# Title\n\n" + content;
    QTest::newRow("everything, no content") << "Title" << "" << 0 << -1 << "# Title";
    QTest::newRow("first character") << "Title" << content << 0 << 1 << "# T";
    QTest::newRow("title after its first character") << "Title" << content << 1 << 5 << "itle";
    QTest::newRow("title and its line feed") << "Title" << content << 0 << 6 << "# Title\n";
    QTest::newRow("content only") << "Title" << content << 7 << -1 << content;
    QTest::newRow("last character") << "Title" << content << 25 << -1 << "m";
    QTest::newRow("markup in the title stays text")
        << "a <b> & **c**" << "x" << 0 << -1 << "# a <b> & **c**\n\nx";
    QTest::newRow("empty title") << "" << "x" << 0 << -1 << "# \n\nx";
}

void TestReadingHeading::selectionCopiesHeadingAndContent()
{
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, expected);
    ReadingStyle style;
    style.font.setPixelSize(15);
    const ReadingHtml reading = ReadingHeading::withHeading(
        title, style.font, ReadingHtmlBuilder(style, nullptr).build(content));

    QTextDocument document;
    document.setHtml(reading.html());
    QCOMPARE(qsizetype(document.characterCount() - 1), reading.documentLength());
    QCOMPARE(reading.rawText(from, to < 0 ? reading.documentLength() : to), expected);
}

QTEST_MAIN(TestReadingHeading)
#include "test_reading_heading.moc"
