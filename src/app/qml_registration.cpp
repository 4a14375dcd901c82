/*
 * Hands each part of the interface to the QML engine through that part's own registration
 * function, then binds the edit card binding to the shared router, after its types are registered.
 */
#include "qml_registration.h"

#include "ui/editor/edit_card_binding.h"
#include "ui/home/home_qml_types.h"
#include "ui/i18n/i18n.h"
#include "ui/shell/router.h"
#include "ui/shell/shell_qml_types.h"
#include "ui/text/card_text_registration.h"
#include "ui/theme/theme_registration.h"

#include <QQmlApplicationEngine>

void registerQmlTypes(QQmlApplicationEngine &engine)
{
    I18n::registerSingleton(engine);
    registerThemeTypes();
    registerCardText(engine);
    registerShellQmlTypes(engine);
    registerHomeQmlTypes(engine);
    EditCardBinding::registerQmlTypes(engine);
    EditCardBinding::bind(Router::instance());
}
