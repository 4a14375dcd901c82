// The floor of the application's start-up: a window in the same style, drawn
// by the renderer the application chooses, with a list of plain rows, no data
// and nothing else. It prints, like the application, when its first frame was
// swapped, and quits then.
#include "platform/renderer_choice.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTextStream>

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    if (RendererChoice::prefersSoftware()) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/FloorWindow.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window) {
        return EXIT_FAILURE;
    }
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [&sinceStart] {
            QTextStream(stdout) << "First frame: " << sinceStart.elapsed() << " ms" << Qt::endl;
            QCoreApplication::quit();
        },
        Qt::SingleShotConnection);
    window->show();
    return app.exec();
}
