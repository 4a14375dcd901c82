// Parse and display-run building of card contents of 20 KB and 200 KB, as
// done on every keystroke (editing) and every build of a card view (reading).

#include "markup/display_runs.h"
#include "markup/text_parser.h"

#include <QRandomGenerator>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

// A card of about `size` UTF-16 code units written like real notes: lines
// of prose with bold, italic, references and inline formulas, list items,
// block formulas and Chinese text.
QString cardContent(qsizetype size)
{
    static const QStringList lines = {
        QStringLiteral("A **Zettelkasten** keeps *small* linked notes; see [[Card index]] and "
                       "[[Linking notes]] for the ***core idea***."),
        QStringLiteral("* first point about [[Atomic notes]] with an aside"),
        QStringLiteral("  * nested point, 2*3 = 6 and 4*5 = 20"),
        QStringLiteral("The energy is $$E=mc^2$$ and the sum $$\\sum_{i=1}^{n} i$$ grows."),
        QStringLiteral("$$\\int_0^1 x^2\\,dx = \\frac{1}{3}$$"),
        QStringLiteral("卡片笔记的**核心**在于*链接*，参见[[卡片盒笔记法]]。"),
        QStringLiteral("Plain prose without any markup at all, just words and spaces to read."),
        QString(),
    };
    QRandomGenerator random(2024);
    QString content;
    while (content.size() < size) {
        content += lines.at(random.bounded(int(lines.size())));
        content += u'\n';
    }
    content.truncate(size);
    return content;
}

// Input that makes naive pattern searches quadratic: a long line of unclosed
// "[[", "**" and "$$" openers, then a long run of blank lines.
QString adversarialContent(qsizetype size)
{
    QString content = QStringLiteral("[[a **b $$c ").repeated(size / 24);
    content += QString(size - content.size(), u'\n');
    return content;
}

void readingRuns(benchmark::State &state)
{
    const QString content = cardContent(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DisplayRuns::forReading(content));
    }
}

void editingRuns(benchmark::State &state)
{
    const QString content = cardContent(state.range(0));
    const qsizetype caret = content.size() / 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DisplayRuns::forEditing(content, caret, caret));
    }
}

void parseOnly(benchmark::State &state)
{
    const QString content = cardContent(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextParser(content).parse());
    }
}

void adversarialRuns(benchmark::State &state)
{
    const QString content = adversarialContent(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DisplayRuns::forEditing(content, 0, 0));
    }
}

// 20 KB and 200 KB, medians of ten runs.
void contentSizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(20 * 1024)
        ->Arg(200 * 1024)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(10)
        ->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(readingRuns)->Apply(contentSizes);
BENCHMARK(editingRuns)->Apply(contentSizes);
BENCHMARK(parseOnly)->Apply(contentSizes);
BENCHMARK(adversarialRuns)->Apply(contentSizes);

BENCHMARK_MAIN();
