// One keystroke in the card editor's styled text, in a card of 20 KB, 200 KB,
// 1 MB and 2 MB whose formulas are typeset already: a character typed in the middle,
// then everything the display does until the document is restyled and laid
// out, the new line spaced and the overlays of the visible part placed.

#include "filling_formula_lookup.h"
#include "markup_notes.h"
#include "ui/text/card_edit_highlighter.h"
#include "ui/text/editing_overlay_layout.h"
#include "ui/text/formula_cache.h"
#include "ui/text/formula_renderer.h"
#include "ui/text/line_spacing.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr qreal lineHeight = 1.5;
constexpr qreal viewportHeight = 800;

QString mixedContent(qsizetype size)
{
    return markupNotes(size,
                       QStringLiteral("  * an indented item with **bold** and *italic* words"));
}

EditingStyle style()
{
    EditingStyle style;
    style.font.setPixelSize(15);
    style.accentColor = QColor(0x4C, 0xAF, 0x50);
    return style;
}

// A finished image, with ink, for every formula.
FormulaImage inkedImage(const FormulaRequest &request)
{
    FormulaImage image;
    image.ok = true;
    image.size = QSize(8 * int(request.source.size()), request.display ? 40 : 24);
    image.image = QImage(image.size, QImage::Format_ARGB32_Premultiplied);
    image.image.fill(Qt::transparent);
    QPainter(&image.image).fillRect(0, 5, image.size.width(), image.size.height() - 10, Qt::black);
    return image;
}

// The editor's document of a content: styled, spaced, laid out in 800 pixels.
struct Editor {
    Editor(const QString &content, FormulaLookup &formulas)
    {
        document.setDefaultFont(style().font);
        document.setTextWidth(800);
        document.setPlainText(content);
        highlighter.setStyle(style());
        highlighter.setFormulaLookup(&formulas);
        highlighter.styleDocument(&document);
        LineSpacing::apply(document, 0, int(content.size()), distance());
    }

    static qreal distance() { return LineSpacing::distance(style().font, lineHeight); }

    // A character typed, or deleted, at the caret, as the text item reports it.
    void edit(int at, bool typing)
    {
        QTextCursor cursor(&document);
        cursor.setPosition(at);
        if (typing) {
            cursor.insertText(QStringLiteral("x"));
        } else {
            cursor.deleteChar();
        }
        const int caret = typing ? at + 1 : at;
        highlighter.setSelection(caret, caret);
        LineSpacing::apply(document, at, caret, distance());
        const QRectF line = document.documentLayout()->blockBoundingRect(document.findBlock(at));
        const qreal top = line.center().y() - viewportHeight / 2;
        benchmark::DoNotOptimize(document.documentLayout()->documentSize());
        benchmark::DoNotOptimize(
            EditingOverlayLayout(document, highlighter.runs(), highlighter.formulas(), style().font)
                .build(top, top + viewportHeight));
    }

    QTextDocument document;
    CardEditHighlighter highlighter;
};

// A renderer whose cache holds every formula of the content.
std::unique_ptr<FormulaRenderer> rendererWithCached(const QString &content)
{
    auto cache = std::make_shared<FormulaCache>();
    FillingFormulaLookup filling(*cache, inkedImage);
    const Editor filled(content, filling);
    return std::make_unique<FormulaRenderer>(nullptr, cache);
}

// In the prose line nearest the middle.
int middleOfProse(const QString &content)
{
    return int(content.indexOf(QStringLiteral("only words"), content.size() / 2)) + 4;
}

void typeOneCharacter(benchmark::State &state)
{
    const QString content = mixedContent(state.range(0));
    const auto renderer = rendererWithCached(content);
    Editor editor(content, *renderer);
    const int at = middleOfProse(content);
    editor.highlighter.setSelection(at, at);
    for (auto _ : state) {
        editor.edit(at, true);
        state.PauseTiming();
        editor.edit(at, false);
        state.ResumeTiming();
    }
}

// Opening the editor on the content: the document filled, styled, spaced and
// laid out.
void openEditor(benchmark::State &state)
{
    const QString content = mixedContent(state.range(0));
    const auto renderer = rendererWithCached(content);
    for (auto _ : state) {
        Editor editor(content, *renderer);
        benchmark::DoNotOptimize(editor.document.documentLayout()->documentSize());
    }
}

BENCHMARK(typeOneCharacter)->Apply(contentSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(openEditor)->Apply(contentSizes)->Unit(benchmark::kMillisecond);

} // namespace
