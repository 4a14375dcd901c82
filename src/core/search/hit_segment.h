#pragma once

#include <QString>

// A piece of a hit line: text that matched a search word, or plain text.
struct HitSegment {
    bool hit = false;
    QString text;
};
