#pragma once

#include <QString>
#include <benchmark/benchmark.h>

// Notes of mixed markup for the text benchmarks, built line by line at random
// (always the same lines for the same size): prose, emphasis, references,
// list items, inline and block formulas, Chinese text, and the extra line.
QString markupNotes(qsizetype size, const QString &extraLine);

// The content sizes the text benchmarks run at, in characters: a long card,
// a very long one, and the huge ones of 1 and 2 MB.
inline void contentSizes(benchmark::internal::Benchmark *benchmark)
{
    for (const int size : {20'000, 200'000, 1'000'000, 2'000'000}) {
        benchmark->Arg(size);
    }
}
