#pragma once

#include <QString>

// The phones' share sheet for one file. Only the platforms that have one
// install an implementation; tests install a double.
class FileSharer {
public:
    virtual ~FileSharer() = default;

    // Opens the share sheet for the file, as kind "file" with the subject and
    // one empty extra text. False when it could not be opened.
    virtual bool shareFile(const QString &path, const QString &subject) = 0;

    // The sharer installed for the process, or none.
    static FileSharer *installed();
    // Installs the sharer (not owned); nullptr removes it.
    static void install(FileSharer *sharer);
};
