#pragma once

#include <QString>

// One Markdown file found below the imported folder.
struct MarkdownSource {
    QString relativePath; // "/"-separated, from the imported folder
    QString absolutePath;
    QString folder; // the relative path of its folder, "" for the imported folder itself
};
