// The main of the benchmarks that run the application's window: its name
// (the settings and data folders follow it) and style, as the application.
#include <QGuiApplication>
#include <QQuickStyle>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Vintrel"));
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
