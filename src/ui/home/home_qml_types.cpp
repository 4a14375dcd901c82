/*
 * Registers the home screen's types with QML under one URI, once per process however many engines
 * ask.
 */
#include "home_qml_types.h"

#include "card_list_model.h"
#include "global_state.h"
#include "home_controller.h"
#include "my_app_state.h"

#include <QQmlEngine>

namespace {
const char *const uri = "Vintrel";

void registerTypes()
{
    qmlRegisterType<MyAppState>(uri, 1, 0, "MyAppState");
    qmlRegisterUncreatableType<HomeController>(uri, 1, 0, "HomeController",
                                               QStringLiteral("made by MyAppState"));
    qmlRegisterUncreatableType<CardListModel>(uri, 1, 0, "CardListModel",
                                              QStringLiteral("made by controllers"));
    qmlRegisterSingletonType<GlobalState>(uri, 1, 0, "GlobalState", [](QQmlEngine *, QJSEngine *) {
        GlobalState *state = &GlobalState::instance();
        // The instance is shared with C++ code, so the engine must not delete it when it shuts
        // down.
        QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
        return state;
    });
}
} // namespace

void registerHomeQmlTypes(QQmlEngine &engine)
{
    // QML type registration is process-wide and needs no engine; the static's initialiser runs it
    // on the first call only.
    Q_UNUSED(engine)
    static const bool registered = (registerTypes(), true);
    Q_UNUSED(registered)
}
