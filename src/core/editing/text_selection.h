#pragma once

#include <QtGlobal>

// A selection in a text, as offsets into it (UTF-16 code units, like QString).
// An offset of -1 means "no selection".
struct TextSelection {
    qsizetype baseOffset = -1; // where the selection started (the anchor); the caret when collapsed
    qsizetype extentOffset = -1; // where it ends (the caret)

    static TextSelection collapsed(qsizetype offset);

    qsizetype start() const;
    qsizetype end() const;
    bool isValid() const;
    bool isCollapsed() const;

    bool operator==(const TextSelection &) const = default;
};
