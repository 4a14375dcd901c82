/*
 * Makes the shell's objects and value types usable from QML. Registration is process-wide and
 * happens once, while the import path is set on each engine passed in.
 */
#include "shell_qml_types.h"

#include "card_line_settings.h"
#include "card_view_screen_arguments.h"
#include "edit_screen_arguments.h"
#include "kelo_card_value.h"
#include "pending_result.h"
#include "restart_wrapper.h"
#include "router.h"
#include "shell_services.h"

#include <QQmlEngine>

namespace {
const char *const uri = "Vintrel";

// A process-wide object as a singleton of every engine; the engines never own it.
template<typename T> void registerSingleton(const char *name, T &object)
{
    qmlRegisterSingletonType<T>(uri, 1, 0, name, [&object](QQmlEngine *, QJSEngine *) {
        // Without this, an engine would own the parentless object it is handed and delete it on
        // shutdown.
        QQmlEngine::setObjectOwnership(&object, QQmlEngine::CppOwnership);
        return &object;
    });
}

void registerTypes()
{
    qRegisterMetaType<KeloCardValue>();
    qRegisterMetaType<EditScreenArguments>();
    qRegisterMetaType<CardViewScreenArguments>();
    qmlRegisterUncreatableType<PendingResult>(uri, 1, 0, "PendingResult",
                                              QStringLiteral("made by the router"));
    registerSingleton("Router", Router::instance());
    registerSingleton("RestartWrapper", RestartWrapper::instance());
    registerSingleton("Shell", ShellServices::instance());
    // Never deleted, because the registered callback keeps a reference to it.
    registerSingleton("CardLineSettings", *new CardLineSettings());
}
} // namespace

void registerShellQmlTypes(QQmlEngine &engine)
{
    // The static's initialiser runs on the first call only, so a second engine doesn't create
    // another CardLineSettings.
    static const bool registered = (registerTypes(), true);
    Q_UNUSED(registered)
    engine.addImportPath(QStringLiteral("qrc:/"));
}
