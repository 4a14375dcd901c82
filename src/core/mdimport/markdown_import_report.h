#pragma once

#include <QList>
#include <QString>
#include <optional>

// What importing a folder of Markdown notes did.
struct MarkdownImportReport {
    // A file (or an attachment a note points to) that did not become a card,
    // by its path relative to the imported folder.
    struct Skipped {
        QString file;
        QString reason;
        bool operator==(const Skipped &other) const = default;
    };

    int cards = 0; // notes that became cards
    int tags = 0;  // distinct tag names on those cards
    std::optional<QString> project;
    QList<Skipped> skipped;
};
