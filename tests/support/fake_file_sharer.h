#pragma once

#include "platform/file_sharer.h"

#include <QStringList>

// A share sheet that opens at once (or fails to, when told) and remembers
// what it was handed.
class FakeFileSharer : public FileSharer {
public:
    bool opens = true;
    QStringList paths;
    QStringList subjects;

    bool shareFile(const QString &path, const QString &subject) override
    {
        paths.append(path);
        subjects.append(subject);
        return opens;
    }
};
