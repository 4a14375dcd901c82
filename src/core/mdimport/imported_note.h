#pragma once

#include "mdimport/markdown_source.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// One note read from its file, before it becomes a card. A note of our own
// Markdown export carries its content as stored; any other note carries its
// Markdown body, converted to card markup once every note's title is known.
struct ImportedNote {
    MarkdownSource source;
    QString title;
    QString body;
    bool needsConversion = true;
    QStringList tags;
    QStringList parentTitles; // as written: file names or titles
    QDateTime createdAt;
    QDateTime updatedAt;
};
