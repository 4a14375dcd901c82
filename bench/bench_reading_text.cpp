// The reading view of a card of 20 KB, 200 KB, 1 MB and 2 MB whose formulas
// are typeset already: building its rich text (done on every build of a tile
// or the card view) and laying that text out as the card view does; opening
// the card view costs the two together.

#include "filling_formula_lookup.h"
#include "markup_notes.h"
#include "ui/text/formula_cache.h"
#include "ui/text/formula_renderer.h"
#include "ui/text/reading_html_builder.h"

#include <QStringList>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

QString contentWithFormulas(qsizetype size)
{
    return markupNotes(size, QStringLiteral("A broken one $$\\frac{a$$ shows its source."));
}

ReadingStyle style()
{
    ReadingStyle style;
    style.font.setPixelSize(15);
    style.lineHeight = 1.3;
    return style;
}

// A finished image for every formula but the broken one.
FormulaImage blankImage(const FormulaRequest &request)
{
    FormulaImage image;
    image.ok = !request.source.startsWith(QStringLiteral("\\frac{a"));
    image.size = QSize(60, 24);
    image.image = QImage(image.size, QImage::Format_ARGB32_Premultiplied);
    return image;
}

// A renderer whose cache holds every formula of the content.
std::unique_ptr<FormulaRenderer> rendererWithCached(const QString &content)
{
    auto cache = std::make_shared<FormulaCache>();
    FillingFormulaLookup filling(*cache, blankImage);
    ReadingHtmlBuilder(style(), &filling).build(content);
    return std::make_unique<FormulaRenderer>(nullptr, cache);
}

void buildReadingHtml(benchmark::State &state)
{
    const QString content = contentWithFormulas(state.range(0));
    const auto renderer = rendererWithCached(content);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadingHtmlBuilder(style(), renderer.get()).build(content));
    }
}

void layOutReadingHtml(benchmark::State &state)
{
    const QString content = contentWithFormulas(state.range(0));
    const auto renderer = rendererWithCached(content);
    const QString html = ReadingHtmlBuilder(style(), renderer.get()).build(content).html();
    for (auto _ : state) {
        QTextDocument document;
        document.setDefaultFont(style().font);
        document.setHtml(html);
        document.setTextWidth(800);
        benchmark::DoNotOptimize(document.size());
    }
}

BENCHMARK(buildReadingHtml)->Apply(contentSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(layOutReadingHtml)->Apply(contentSizes)->Unit(benchmark::kMillisecond);

} // namespace
