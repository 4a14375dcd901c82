#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// A folder of its own inside the data directory's "tmp" folder, for work
// files too large or too private for the system's temporary folder (copies
// of whole databases). The folder and everything in it go away with the
// object. A process killed meanwhile leaves it behind; the next start removes
// it with removeLeftovers(). A lock file inside marks the folder as in use,
// so a second process never removes the folder of one that is running.
class PrivateTempFolder {
public:
    explicit PrivateTempFolder(const QString &prefix);
    PrivateTempFolder(const PrivateTempFolder &) = delete;
    PrivateTempFolder &operator=(const PrivateTempFolder &) = delete;
    ~PrivateTempFolder();

    QString path() const { return m_path; }
    QString filePath(const QString &name) const;

    // The data directory's "tmp" folder, created when missing.
    static QString root();
    // Removes the folders of processes that ended without cleaning up.
    static void removeLeftovers();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
