// A file written for the user (a backup, an export) replaces the old one
// whole or not at all, also when the disk fills up on the way and when the
// finished file is copied over from another file system.
#include "storage/file_target.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {
const QByteArray oldContent = "the backup made yesterday";

// Larger than the chunks a copy goes in, with a tail beyond the last chunk.
QByteArray newContent()
{
    // 3 * 1048576 + 17 = 3145745 bytes: three whole chunks of 1 MiB and 17 bytes more.
    return QByteArray(3 * (1 << 20) + 17, 'n');
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed check returns from this helper only. The test is marked as failed, but its body
    // runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, which equal neither the old nor the new content, so
    // the comparisons still fail.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

dev_t deviceOf(const QString &path)
{
    // The braces set the structure to zero, so a failed stat gives device 0 instead of a random
    // value.
    struct stat status {};
    stat(QFile::encodeName(path).constData(), &status);
    return status.st_dev;
}
} // namespace

class TestFileTarget : public QObject {
    Q_OBJECT

private slots:
    void fullDiskLeavesTheOldFile_data()
    {
        QTest::addColumn<bool>("fromAnotherFileSystem");
        QTest::addColumn<qint64>("room"); // bytes a file may grow to before the disk is full
        // The limits per way are 0, 1048576, 1052672 and 3145744 bytes: before the first byte, on
        // a chunk border, inside a chunk and one byte short of the end.
        for (const bool copied : {false, true}) {
            const char *way = copied ? "copied from another file system" : "written";
            QTest::addRow("%s, no room", way) << copied << qint64(0);
            QTest::addRow("%s, full after the first chunk", way) << copied << qint64(1 << 20);
            QTest::addRow("%s, full inside the second chunk", way)
                << copied << qint64((1 << 20) + 4096);
            QTest::addRow("%s, last byte missing", way)
                << copied << qint64(newContent().size() - 1);
        }
    }

    void fullDiskLeavesTheOldFile()
    {
        QFETCH(bool, fromAnotherFileSystem);
        QFETCH(qint64, room);
        QTemporaryDir targetFolder;
        QTemporaryDir otherFileSystem(QStringLiteral("/dev/shm/vintrel-test-XXXXXX"));
        // On one file system a finished file can be moved by a rename, which writes no data and
        // would not meet the limit.
        if (fromAnotherFileSystem &&
            (!otherFileSystem.isValid() ||
             deviceOf(otherFileSystem.path()) == deviceOf(targetFolder.path()))) {
            QSKIP("needs /dev/shm on a file system of its own");
        }
        const QString target = targetFolder.filePath(QStringLiteral("backup.db"));
        writeFile(target, oldContent);
        const QString source = otherFileSystem.filePath(QStringLiteral("finished.db"));
        writeFile(source, newContent());

        QString failure;
        try {
            // Set only after both files are written, and lifted at the end of the try block before
            // the results are read.
            const FileSizeLimit full(room);
            if (fromAnotherFileSystem) {
                FileTarget::publish(source, target);
            } else {
                FileTarget::writeBytes(target, newContent());
            }
        } catch (const std::runtime_error &error) {
            failure = QString::fromUtf8(error.what());
        }
        QVERIFY2(failure.contains(QStringLiteral("Cannot write")), qPrintable(failure));
        QCOMPARE(readFile(target), oldContent);
        // A partly written file beside the target would show up as a second entry.
        QCOMPARE(QDir(targetFolder.path()).entryList(QDir::Files), QStringList{"backup.db"});
        // publish takes the source over: it is gone even after a failed copy. In the "written"
        // rows the source is not used and has to remain.
        QCOMPARE(QFile::exists(source), !fromAnotherFileSystem);
    }

    void roomEnoughReplacesTheFile_data()
    {
        QTest::addColumn<bool>("fromAnotherFileSystem");
        QTest::newRow("written") << false;
        QTest::newRow("copied from another file system") << true;
    }

    void roomEnoughReplacesTheFile()
    {
        QFETCH(bool, fromAnotherFileSystem);
        QTemporaryDir targetFolder;
        QTemporaryDir otherFileSystem(QStringLiteral("/dev/shm/vintrel-test-XXXXXX"));
        const QString target = targetFolder.filePath(QStringLiteral("backup.db"));
        writeFile(target, oldContent);
        const QString source = otherFileSystem.filePath(QStringLiteral("finished.db"));
        writeFile(source, newContent());
        {
            // Exactly the size of the new content, the counterpart of the "last byte missing"
            // rows: a limit that just fits must be enough.
            const FileSizeLimit full(newContent().size());
            if (fromAnotherFileSystem) {
                FileTarget::publish(source, target);
            } else {
                FileTarget::writeBytes(target, newContent());
            }
        }
        QCOMPARE(readFile(target), newContent());
    }
};

QTEST_GUILESS_MAIN(TestFileTarget)
#include "test_file_target.moc"
