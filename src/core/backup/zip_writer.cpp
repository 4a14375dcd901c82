/*
 * Builds a ZIP archive in a memory buffer with libzip. The constructor opens an archive over the
 * buffer, addFile registers entries, and finish closes the archive, which is when libzip
 * compresses and writes them, then reads the buffer back. A null m_archive marks the finished
 * state and makes later calls raise std::logic_error.
 */
#include "backup/zip_writer.h"

#include "backup/plain_file_name.h"

#include <stdexcept>
#include <string>
#include <zip.h>

namespace {

std::string zipErrorText(const char *action, const char *reason)
{
    return std::string("Cannot ") + action + " the ZIP archive: " + reason;
}

// Raises the error of a failed creation; error is ours to release.
[[noreturn]] void throwCreationError(zip_error_t *error)
{
    // The text is copied first, because the message belongs to the error released next.
    const std::string text = zipErrorText("create", zip_error_strerror(error));
    zip_error_fini(error);
    throw std::runtime_error(text);
}

QByteArray readAll(zip_source_t *source)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(source, &stat) < 0 || zip_source_open(source) < 0) {
        throw std::runtime_error(
            zipErrorText("read", zip_error_strerror(zip_source_error(source))));
    }
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(source, bytes.data(), stat.size);
    zip_source_close(source);
    if (read != static_cast<zip_int64_t>(stat.size)) {
        throw std::runtime_error(zipErrorText("read", "short read"));
    }
    return bytes;
}

} // namespace

ZipWriter::ZipWriter()
{
    zip_error_t error;
    zip_error_init(&error);
    m_buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!m_buffer) {
        throwCreationError(&error);
    }
    m_archive = zip_open_from_source(m_buffer, ZIP_TRUNCATE, &error);
    if (!m_archive) {
        // The destructor does not run when the constructor throws, and a failed open does not take
        // the buffer over, so it is freed here.
        zip_source_free(m_buffer);
        throwCreationError(&error);
    }
    // The archive releases the buffer when it is closed; its bytes are read after that.
    zip_source_keep(m_buffer);
    zip_error_fini(&error);
}

ZipWriter::~ZipWriter()
{
    if (m_archive) {
        zip_discard(m_archive);
    }
    zip_source_free(m_buffer);
}

void ZipWriter::addFile(const QString &name, const QByteArray &content,
                        const std::optional<QDateTime> &modified)
{
    checkOpen();
    if (!isPlainFileName(name)) {
        throw std::invalid_argument("Not a plain ZIP entry name: \"" + name.toStdString() + "\"");
    }
    // libzip gets a raw pointer into these bytes. A growing list moves the QByteArray handles, not
    // the bytes they point to, so earlier pointers stay valid.
    m_contents.append(content);
    const QByteArray &kept = m_contents.constLast();
    zip_source_t *source = zip_source_buffer(m_archive, kept.constData(), kept.size(), 0);
    if (!source) {
        throwArchiveError("add to");
    }
    const zip_int64_t index =
        zip_file_add(m_archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    // libzip takes the source over only when the add succeeds.
    if (index < 0) {
        zip_source_free(source);
        throwArchiveError("add to");
    }
    if (zip_set_file_compression(m_archive, index, ZIP_CM_DEFLATE, 0) < 0) {
        throwArchiveError("compress");
    }
    if (modified && zip_file_set_mtime(m_archive, index, modified->toSecsSinceEpoch(), 0) < 0) {
        throwArchiveError("date an entry of");
    }
}

QByteArray ZipWriter::finish()
{
    checkOpen();
    // libzip removes an archive without entries when closing it, so there would be nothing to read
    // back.
    if (zip_get_num_entries(m_archive, 0) == 0) {
        zip_discard(m_archive);
        m_archive = nullptr;
        return {};
    }
    // A failed close leaves the archive open: m_archive stays set, and the destructor discards it.
    if (zip_close(m_archive) < 0) {
        throwArchiveError("write");
    }
    m_archive = nullptr;
    m_contents.clear();
    return readAll(m_buffer);
}

void ZipWriter::checkOpen() const
{
    if (!m_archive) {
        throw std::logic_error("The ZIP archive is already finished");
    }
}

void ZipWriter::throwArchiveError(const char *action) const
{
    throw std::runtime_error(zipErrorText(action, zip_strerror(m_archive)));
}
