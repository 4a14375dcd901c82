#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

struct zip;
struct zip_source;

// Builds a ZIP archive in memory: deflated entries at the top level, names in UTF-8.
// Failures raise std::runtime_error; a name that is not a plain file name raises
// std::invalid_argument.
class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // Adds one entry. Its modification time is modified (whole seconds) when given, else
    // the time the entry was added.
    void addFile(const QString &name, const QByteArray &content,
                 const std::optional<QDateTime> &modified = std::nullopt);
    // Writes the archive and returns its bytes; an archive without entries has none.
    // Nothing can be added afterwards.
    QByteArray finish();

private:
    void checkOpen() const;
    [[noreturn]] void throwArchiveError(const char *action) const;

    zip_source *m_buffer = nullptr;
    zip *m_archive = nullptr;
    QList<QByteArray> m_contents; // libzip reads them only when the archive is written
};
