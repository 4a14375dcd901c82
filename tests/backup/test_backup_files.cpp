/*
 * Pins down the names proposed for backups and Markdown archives, and the rules for writing bytes
 * to a temporary file: plain names only, an existing file is replaced, and failures are thrown.
 * TMPDIR is saved once before the first test, redirected to a fresh folder before each row and
 * restored after it. What a test writes therefore disappears with that folder, and directory
 * listings can show that nothing else was touched.
 */
#include "backup/backup_files.h"
#include "storage/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <stdexcept>

// The temporary directory of the platform follows TMPDIR; each test points it at a folder
// of its own.
class TestBackupFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fileNames_data();
    void fileNames();
    void fileNamesDefaultToNow();
    void writeBytesToTempWritesAndReplaces();
    void writeBytesToTempRefusesPaths_data();
    void writeBytesToTempRefusesPaths();
    void writeBytesToTempReportsFailure();

private:
    QString readFile(const QString &path);

    // Null when the variable was not set at all, which cleanup must tell apart from a value to put
    // back.
    QByteArray m_savedTmpDir;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestBackupFiles::initTestCase()
{
    m_savedTmpDir = qgetenv("TMPDIR");
}

void TestBackupFiles::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    qputenv("TMPDIR", QFile::encodeName(m_folder->path()));
}

void TestBackupFiles::cleanup()
{
    if (m_savedTmpDir.isNull()) {
        qunsetenv("TMPDIR");
    } else {
        qputenv("TMPDIR", m_savedTmpDir);
    }
    // Deletes the folder, once TMPDIR no longer points at it.
    m_folder.reset();
}

QString TestBackupFiles::readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty string, so compare only with text that is not
    // empty.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestBackupFiles::fileNames_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("backup");
    QTest::addColumn<QString>("archive");

    // Two digits each for year, month, day, hour, minute and second: 2024-01-01 09:05:03 becomes
    // 240101090503. The single-digit parts show the padding, and the 14 in the next row shows the
    // 24-hour clock.
    QTest::newRow("new year morning")
        << QDateTime(QDate(2024, 1, 1), QTime(9, 5, 3)) << "vintrel_240101090503.db"
        << "vintrel_240101090503.zip";
    QTest::newRow("afternoon") << QDateTime(QDate(2023, 3, 5), QTime(14, 7, 9))
                               << "vintrel_230305140709.db"
                               << "vintrel_230305140709.zip";
}

void TestBackupFiles::fileNames()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, backup);
    QFETCH(QString, archive);

    QCOMPARE(backupFileName(time), backup);
    QCOMPARE(markdownArchiveName(time), archive);
}

void TestBackupFiles::fileNamesDefaultToNow()
{
    // Only the shape is checked, since the clock may move on between the call and a comparison.
    static const QRegularExpression backup(QStringLiteral("^vintrel_\\d{12}\\.db$"));
    static const QRegularExpression archive(QStringLiteral("^vintrel_\\d{12}\\.zip$"));
    QVERIFY(backup.match(backupFileName()).hasMatch());
    QVERIFY(archive.match(markdownArchiveName()).hasMatch());
}

void TestBackupFiles::writeBytesToTempWritesAndReplaces()
{
    const QString expectedPath = QDir(m_folder->path()).absoluteFilePath("vintrel_1.db");

    // The length is given because the text holds a NUL: 5 + 1 + 5 = 11 bytes. Without it the array
    // would end after "first".
    const QString path = writeBytesToTemp("vintrel_1.db", QByteArray("first\0bytes", 11));
    QCOMPARE(path, expectedPath);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("first\0bytes", 11));
    // Closed so that the second write does not have to replace a file that is still open here.
    written.close();

    QCOMPARE(writeBytesToTemp("vintrel_1.db", "second"), expectedPath);
    QCOMPARE(readFile(expectedPath), QString("second"));
    // Exactly one file remains, so replacing leaves no second copy or helper file behind.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList{"vintrel_1.db"});
}

void TestBackupFiles::writeBytesToTempRefusesPaths_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("empty") << "";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("climbing") << "../escaped.db";
    QTest::newRow("folder") << "sub/file.db";
    QTest::newRow("backslash") << "..\\escaped.db";
    QTest::newRow("absolute") << "/tmp/file.db";
    // Joined from pieces because a plain literal would be cut at the NUL.
    QTest::newRow("NUL") << QString("a") + QChar(0) + "b";
}

void TestBackupFiles::writeBytesToTempRefusesPaths()
{
    QFETCH(QString, name);

    QDir parent(m_folder->path());
    parent.cdUp();
    // "../escaped.db" would land in the parent folder, so its listing is compared before and
    // after.
    const QStringList parentBefore = parent.entryList();

    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, writeBytesToTemp(name, "data"));
    QVERIFY(QDir(m_folder->path()).isEmpty());
    QCOMPARE(parent.entryList(), parentBefore);
}

void TestBackupFiles::writeBytesToTempReportsFailure()
{
    // A folder stands where the file should go: nothing can be written, and it stays.
    QVERIFY(QDir(m_folder->path()).mkdir("taken.db"));
    // Caught by hand because the text is checked too: it must name the file. An invalid_argument
    // is no runtime_error and would not be accepted here.
    try {
        writeBytesToTemp("taken.db", "data");
        QFAIL("no error raised");
    } catch (const std::runtime_error &error) {
        QVERIFY2(QString::fromStdString(error.what()).contains("taken.db"), error.what());
    }
    QVERIFY(QFileInfo(QDir(m_folder->path()).filePath("taken.db")).isDir());

    // A temporary directory that does not exist sends the file to the data
    // directory's own "tmp", never to the working directory.
    const QString missing = QDir(m_folder->path()).filePath("missing");
    qputenv("TMPDIR", QFile::encodeName(missing));
    // This folder does not exist yet either, so the write has to create both it and its "tmp".
    const QString data = QDir(m_folder->path()).filePath("data");
    AppPaths::setDataDirectory(data);
    const QString before = QDir::currentPath();
    const QStringList workingBefore = QDir::current().entryList();
    const QString written = writeBytesToTemp("file.db", "data");
    QCOMPARE(QFileInfo(written).absolutePath(), QDir(data).filePath("tmp"));
    QCOMPARE(QDir(before).entryList(), workingBefore);
    // The fallback must not create the directory that TMPDIR names.
    QVERIFY(!QFileInfo::exists(missing));
    // The data directory is global to the process and this one is about to be deleted, so the
    // override is cleared.
    AppPaths::setDataDirectory(QString());
}

QTEST_GUILESS_MAIN(TestBackupFiles)
#include "test_backup_files.moc"
