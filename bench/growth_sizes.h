#pragma once

#include <benchmark/benchmark.h>

// The card counts of the growth table, for benchmark->Apply(growthSizes): the
// cost per card must not grow with them.
inline void growthSizes(benchmark::internal::Benchmark *benchmark)
{
    for (const int cardCount : {1'000, 10'000, 100'000, 300'000}) {
        benchmark->Arg(cardCount);
    }
}
