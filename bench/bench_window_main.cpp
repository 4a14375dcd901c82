// The main of the benchmarks that run the application's window: its name
// (the settings and data folders follow it), style and renderer, as the
// application.
#include "engine_setup.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Vintrel"));
    QGuiApplication app(argc, argv);
    chooseStyleAndRenderer();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
