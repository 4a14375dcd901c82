#pragma once

#include "platform/file_picker.h"

#include <QStringList>
#include <optional>

// A file picker that answers at once with the path it is given, or, when it
// has none, as a user who cancels; it remembers what it was asked.
class FakeFilePicker : public FilePicker {
public:
    std::optional<QString> answer;
    QStringList titles;
    QStringList suggestedNames;

    bool pickOpenFile(const QString &title, Chosen chosen) override
    {
        return pickSaveFile(title, QString(), std::move(chosen));
    }

    bool pickSaveFile(const QString &title, const QString &suggestedName, Chosen chosen) override
    {
        titles.append(title);
        suggestedNames.append(suggestedName);
        if (answer) {
            chosen(*answer);
        }
        return true;
    }
};
