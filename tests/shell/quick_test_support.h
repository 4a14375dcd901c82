#pragma once

#include "app/permanent_services.h"
#include "engine_setup.h"
#include "item_search.h"
#include "settings/settings_store.h"
#include "storage/app_paths.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Helpers of the tests that run the application's QML.

// Points the application's data (database, settings) at the folder and makes
// the services start-up makes.
inline void startServicesIn(const QString &dataDir)
{
    qputenv("VINTREL_DATA_DIR", dataDir.toUtf8());
    AppPaths::setDataDirectory(dataDir);
    SettingsStore::initialise();
    registerPermanentServices();
}

// The application's window loaded by the engine, shown at the size and
// active; null when it could not be loaded or shown.
inline QQuickWindow *showMainWindow(QQmlApplicationEngine &engine, const QSize &size)
{
    prepareEngine(engine);
    engine.load(QUrl(QStringLiteral("qrc:/Vintrel/app/Main.qml")));
    const QList<QObject *> roots = engine.rootObjects();
    auto *window = roots.size() == 1 ? qobject_cast<QQuickWindow *>(roots.constFirst()) : nullptr;
    if (!window) {
        return nullptr;
    }
    window->resize(size);
    window->show();
    // Shortcuts answer only in the window that has the keyboard.
    window->requestActivate();
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}

// A left click in the middle of the item.
inline void clickItem(QQuickWindow *window, QQuickItem *item)
{
    QVERIFY(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

// Whether the dialog's button, found by its object name, shows its text as
// written, not upper-cased by the style.
inline bool showsTextAsWritten(QObject *dialog, const QString &button)
{
    auto *found = dialog->findChild<QQuickItem *>(button);
    return found && found->property("font").value<QFont>().capitalization() == QFont::MixedCase;
}

// Types ASCII text into the window's focused item, one key press a character.
inline void typeText(QWindow *window, const QString &text)
{
    for (const QChar ch : text) {
        QTest::keyClick(window, ch.toLatin1());
    }
}

// main() of a test of QML screens: the application's name, style and renderer.
#define VINTREL_QUICK_TEST_MAIN(TestClass)                                                         \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QCoreApplication::setApplicationName(QStringLiteral("Vintrel"));                           \
        QGuiApplication app(argc, argv);                                                           \
        chooseStyleAndRenderer();                                                                  \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
