#include "storage/file_target.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {
const QStringList databaseCompanions = {QString(), QStringLiteral("-wal"),
                                        QStringLiteral("-journal"), QStringLiteral("-shm")};

[[noreturn]] void refuse(const QString &message)
{
    throw std::runtime_error(QDir::toNativeSeparators(message).toStdString());
}

fs::path nativePath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString fromNative(const fs::path &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// Follows symbolic links to the path they end at, which may not exist yet.
fs::path followLinks(fs::path path)
{
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) {
            return path;
        }
        const fs::path target = fs::read_symlink(path, error);
        if (error) {
            return path;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    refuse(QStringLiteral("%1: too many symbolic links").arg(fromNative(path)));
}

// Saves what was written to the target in one step, or throws and leaves the
// old file. QSaveFile buffers writes and does not notice when writing out its
// buffer at commit fails (a full disk): it would put an empty or cut file in
// place. Writing the buffer out first shows the failure.
void commit(QSaveFile &file, const QString &target)
{
    if (!file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        refuse(QStringLiteral("Cannot write %1: %2").arg(target, reason));
    }
    if (!file.commit()) {
        refuse(QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
    }
}

// Writes all the bytes or throws and leaves the old file. A write the disk
// filled up in the middle of stops short without reporting an error.
void writeAll(QSaveFile &file, const QByteArray &bytes, const QString &target)
{
    if (file.write(bytes) == bytes.size()) {
        return;
    }
    const QString reason = file.error() != QFileDevice::NoError
                               ? file.errorString()
                               : QStringLiteral("the disk is full");
    file.cancelWriting();
    refuse(QStringLiteral("Cannot write %1: %2").arg(target, reason));
}

void copyInto(QFile &source, QSaveFile &target, const QString &targetPath)
{
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        writeAll(target, chunk, targetPath);
    }
}

void copyFile(const QString &source, const QString &target)
{
    QFile input(source);
    QSaveFile output(target);
    if (!input.open(QIODevice::ReadOnly)) {
        refuse(QStringLiteral("Cannot read %1: %2").arg(source, input.errorString()));
    }
    if (!output.open(QIODevice::WriteOnly)) {
        refuse(QStringLiteral("Cannot write %1: %2").arg(target, output.errorString()));
    }
    copyInto(input, output, target);
    if (input.error() != QFileDevice::NoError) {
        output.cancelWriting();
        refuse(QStringLiteral("Cannot read %1: %2").arg(source, input.errorString()));
    }
    commit(output, target);
}
} // namespace

namespace FileTarget {

QString resolve(const QString &path, const QString &liveDatabasePath)
{
    const fs::path resolved = followLinks(nativePath(path));
    std::error_code error;
    const fs::file_status status = fs::status(resolved, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        refuse(QStringLiteral("%1 is not a regular file; choose another file").arg(path));
    }
    const QString result = QFileInfo(fromNative(resolved)).absoluteFilePath();
    for (const QString &suffix : databaseCompanions) {
        if (isSameFile(result, liveDatabasePath + suffix)) {
            refuse(QStringLiteral("%1 is the database itself; choose another file").arg(path));
        }
    }
    return result;
}

bool isSameFile(const QString &first, const QString &second)
{
    std::error_code error;
    return fs::equivalent(nativePath(first), nativePath(second), error) && !error;
}

void writeBytes(const QString &target, const QByteArray &bytes)
{
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        refuse(QStringLiteral("Cannot write %1: %2").arg(target, file.errorString()));
    }
    writeAll(file, bytes, target);
    commit(file, target);
}

void publish(const QString &source, const QString &target)
{
    std::error_code error;
    fs::rename(nativePath(source), nativePath(target), error);
    if (!error) {
        return;
    }
    try {
        copyFile(source, target);
    } catch (...) {
        QFile::remove(source);
        throw;
    }
    QFile::remove(source);
}

} // namespace FileTarget
