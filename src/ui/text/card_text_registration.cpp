/*
 * Registers the QML types once per process and gives the engine passed in its own formula renderer
 * and image provider.
 */
#include "card_text_registration.h"

#include "card_editing_document.h"
#include "card_text_document.h"
#include "formula_image_provider.h"
#include "formula_renderer.h"

#include <QQmlEngine>
#include <mutex>

void registerCardText(QQmlEngine &engine)
{
    static std::once_flag typesRegistered;
    std::call_once(typesRegistered, [] {
        qmlRegisterType<CardTextDocument>("Vintrel", 1, 0, "CardTextDocument");
        qmlRegisterType<CardEditingDocument>("Vintrel", 1, 0, "CardEditingDocument");
        qmlRegisterAnonymousType<EditingOverlayModel>("Vintrel", 1);
    });
    auto *renderer = new FormulaRenderer(&engine);
    // The engine takes ownership of the provider, and the renderer is its child.
    engine.addImageProvider(FormulaImageProvider::name, new FormulaImageProvider(renderer));
}
