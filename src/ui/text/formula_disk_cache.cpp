/*
 * Stores each typesetting answer in a file of its own: one mark byte, then the SVG or the error as
 * UTF-8. find and store reach the same file by hashing the formula, and find renews the file's
 * time, by which trim picks what to delete. A file that is absent, unreadable, empty or wrongly
 * marked counts as not found.
 */
#include "formula_disk_cache.h"

#include "storage/app_paths.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
// Changes whenever the bundled typesetter or the stored form changes, so an
// upgrade never draws an answer of an older MathJax.
const QByteArray formatVersion = QByteArrayLiteral("mathjax-3/1");

const char okMark = 'S';
const char errorMark = 'E';
} // namespace

FormulaDiskCache::FormulaDiskCache(QString folder, qint64 maximumBytes)
    : m_folder(std::move(folder)), m_maximumBytes(maximumBytes)
{
    QDir().mkpath(m_folder);
}

QString FormulaDiskCache::standardFolder()
{
    return QDir(AppPaths::cacheDirectory()).filePath(QStringLiteral("formulas"));
}

QString FormulaDiskCache::pathFor(const QString &source, bool display) const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(formatVersion);
    // The length is given because a view made from the literal alone would end at the null
    // character and add nothing to the hash.
    hash.addData(display ? QByteArrayView("\1") : QByteArrayView("\0", 1));
    hash.addData(source.toUtf8());
    // The name is the first 40 hex digits, 160 bits of the hash.
    return QDir(m_folder).filePath(QString::fromLatin1(hash.result().toHex().left(40)));
}

std::optional<MathJaxEngine::Result> FormulaDiskCache::find(const QString &source,
                                                            bool display) const
{
    QFile file(pathFor(source, display));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty() || (bytes.front() != okMark && bytes.front() != errorMark)) {
        return std::nullopt;
    }
    // Marks it as recently used, for trimming.
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    MathJaxEngine::Result result;
    result.ok = bytes.front() == okMark;
    (result.ok ? result.svg : result.error) = QString::fromUtf8(bytes.mid(1));
    return result;
}

void FormulaDiskCache::store(const QString &source, bool display,
                             const MathJaxEngine::Result &result) const
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so a reader does not
    // meet a half-written answer.
    QSaveFile file(pathFor(source, display));
    if (!file.open(QIODevice::WriteOnly)) {
        return;
    }
    file.write(QByteArray(1, result.ok ? okMark : errorMark));
    file.write((result.ok ? result.svg : result.error).toUtf8());
    file.commit();
}

void FormulaDiskCache::trim() const
{
    QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files, QDir::Time);
    qint64 total = 0;
    for (const QFileInfo &file : std::as_const(files)) {
        total += file.size();
    }
    // Newest first: the oldest go from the end.
    while (total > m_maximumBytes && !files.isEmpty()) {
        const QFileInfo oldest = files.takeLast();
        // A file that cannot be removed still counts towards the total, and the loop goes on to
        // the next oldest. With sizes 10, 20 and 30 from newest to oldest and a limit of 35, only
        // the last one goes.
        if (QFile::remove(oldest.filePath())) {
            total -= oldest.size();
        }
    }
}
