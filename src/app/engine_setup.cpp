/*
 * Gets a QML engine ready for the application's screens and picks the process-wide style and
 * renderer. The plugin imports link the statically built modules into the program, where the
 * engine can find their types. prepareEngine sets up the engine it is given, but hands each screen
 * binding the one shared Router. chooseStyleAndRenderer needs no engine and has to run before QML
 * that uses the controls loads.
 */
#include "engine_setup.h"

#include "platform/renderer_choice.h"
#include "ui/cardview/card_view_binding.h"
#include "ui/cloudsync/cloud_sync_binding.h"
#include "ui/editor/edit_card_binding.h"
#include "ui/i18n/i18n.h"
#include "ui/lists/lists_binding.h"
#include "ui/projects/cards_of_project_binding.h"
#include "ui/search/search_binding.h"
#include "ui/settings/settings_binding.h"
#include "ui/shell/router.h"
#include "ui/text/formula_images.h"
#include "ui/theme/theme_setup.h"

#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QQuickWindow>

// The static QML modules: the screens and components, and the C++ types of
// each interface area.
Q_IMPORT_QML_PLUGIN(VintrelPlugin)
Q_IMPORT_QML_PLUGIN(Vintrel_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Vintrel_HomePlugin)
Q_IMPORT_QML_PLUGIN(Vintrel_EditorPlugin)
Q_IMPORT_QML_PLUGIN(Vintrel_I18nPlugin)
Q_IMPORT_QML_PLUGIN(Vintrel_ServicesPlugin)
Q_IMPORT_QML_PLUGIN(Vintrel_TextPlugin)
Q_IMPORT_QML_PLUGIN(Vintrel_CardViewPlugin)
Q_IMPORT_QML_PLUGIN(Vintrel_MarkdownImportPlugin)
Q_IMPORT_QML_PLUGIN(Vintrel_ListsPlugin)
Q_IMPORT_QML_PLUGIN(Vintrel_SearchPlugin)
Q_IMPORT_QML_PLUGIN(Vintrel_ProjectsPlugin)
Q_IMPORT_QML_PLUGIN(Vintrel_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Vintrel_BackupPlugin)
Q_IMPORT_QML_PLUGIN(Vintrel_CloudSyncPlugin)

void prepareEngine(QQmlEngine &engine)
{
    prepareTheme();
    // The engine looks for modules below its import paths: with this one, Vintrel.Shell is looked
    // for in qrc:/Vintrel/Shell.
    engine.addImportPath(QStringLiteral("qrc:/"));
    I18n::attachEngine(engine);
    installFormulaImages(engine);
    EditCardBinding::bind(Router::instance());
    CardViewBinding::bind(Router::instance());
    ListsBinding::bind(Router::instance());
    SearchBinding::bind(Router::instance());
    CardsOfProjectBinding::bind(Router::instance());
    SettingsBinding::bind(Router::instance());
    CloudSyncBinding::bind(Router::instance());
}

void chooseStyleAndRenderer()
{
    // Qt Quick Controls settles its style when QML importing it first loads; a later call changes
    // nothing.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    if (RendererChoice::prefersSoftware()) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
}
