#pragma once

#include <QString>

// Notes of mixed markup for the text benchmarks, built line by line at random
// (always the same lines for the same size): prose, emphasis, references,
// list items, inline and block formulas, Chinese text, and the extra line.
QString markupNotes(qsizetype size, const QString &extraLine);
