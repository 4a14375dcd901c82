/*
 * Connects a new renderer, backed by the standard disk cache, to an image provider whose ownership
 * passes to the engine.
 */
#include "formula_images.h"

#include "formula_disk_cache.h"
#include "formula_image_provider.h"
#include "formula_renderer.h"

#include <QQmlEngine>

void installFormulaImages(QQmlEngine &engine)
{
    auto *renderer = new FormulaRenderer(
        &engine, nullptr, std::make_shared<FormulaDiskCache>(FormulaDiskCache::standardFolder()));
    engine.addImageProvider(FormulaImageProvider::name, new FormulaImageProvider(renderer));
}
