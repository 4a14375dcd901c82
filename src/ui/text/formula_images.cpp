#include "formula_images.h"

#include "formula_image_provider.h"
#include "formula_renderer.h"

#include <QQmlEngine>

void installFormulaImages(QQmlEngine &engine)
{
    auto *renderer = new FormulaRenderer(&engine);
    engine.addImageProvider(FormulaImageProvider::name, new FormulaImageProvider(renderer));
}
