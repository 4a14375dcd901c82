#pragma once

#include "platform/folder_picker.h"

#include <QStringList>
#include <optional>

// A folder picker that answers at once with the folder it is given, or, when
// it has none, as a user who cancels; it remembers the titles it was shown.
class FakeFolderPicker : public FolderPicker {
public:
    std::optional<QString> answer;
    QStringList titles;

    bool pickFolder(const QString &title, Chosen chosen) override
    {
        titles.append(title);
        if (answer) {
            chosen(*answer);
        }
        return true;
    }
};
