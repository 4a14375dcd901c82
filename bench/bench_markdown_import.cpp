// Importing a folder of Markdown notes of about 1 KB each into an empty
// database: reading, converting and writing every note in one transaction.
#include "mdimport/markdown_importer.h"
#include "storage/app_paths.h"
#include "storage/my_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
// About 1 KB: front matter with tags and a parent, a heading, a list, links
// to other notes of the folder and to one outside it, a formula.
QByteArray note(int i, int count)
{
    QByteArray text = "---\ntags: [topic" + QByteArray::number(i % 50) + ", bench]\nup: \"[[note " +
                      QByteArray::number(i / 10) + "]]\"\n---\n# Note " + QByteArray::number(i) +
                      "\n- see [[note " + QByteArray::number((i + 1) % count) + "]]\n- and [[note " +
                      QByteArray::number((i * 7) % count) + "|an alias]] or [[Outside " +
                      QByteArray::number(i % 100) + "]]\n$x_" + QByteArray::number(i) +
                      "$ with __bold__ and _italic_ #inline\n";
    while (text.size() < 1000) {
        text += "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod.\n";
    }
    return text;
}

// count notes in ten folders, written once per size.
QString vault(int count)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> made;
    auto &dir = made[count];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        for (int i = 0; i < count; ++i) {
            const QString folder = dir->filePath(QStringLiteral("Vault/folder %1").arg(i % 10));
            QDir().mkpath(folder);
            QFile file(folder + QStringLiteral("/note %1.md").arg(i));
            if (!file.open(QIODevice::WriteOnly) || file.write(note(i, count)) < 0) {
                return {};
            }
        }
    }
    return dir->filePath(QStringLiteral("Vault"));
}

void importFolder(benchmark::State &state)
{
    static QTemporaryDir data;
    AppPaths::setDataDirectory(data.path());
    const int count = int(state.range(0));
    const QString folder = vault(count);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = std::make_unique<MyDatabase>(dir.filePath(QStringLiteral("vintrel.db")));
        db->connection(); // the schema is made before the clock runs
        state.ResumeTiming();
        const MarkdownImportReport report = MarkdownImporter(*db).importFolder(folder);
        if (report.cards != count) {
            state.SkipWithError("not every note was imported");
        }
    }
    state.counters["per_file"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(importFolder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
