// The command line program as a user's script runs it: a whole vintrel-cli
// process per command on a generated database, timed from the spawn to the
// end, with the program's output thrown away. Next to it, the floor of a
// minimal process that opens the same file and steps through the rows of the
// cards and their three link tables with SQLite's C API.
//
//   bench_cli_process [card counts...]      (default: 1000 10000 100000)
//
// Each figure is the median of several runs after one warm-up run, so the
// file and the programs are in the OS file cache.
#include "corpus.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <sqlite3.h>

namespace {
constexpr int runs = 7;
const char *const stepOption = "--step-rows";

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// What the floor process does.
int stepRows(const char *path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        return 1;
    }
    long long bytes = 0;
    for (const char *sql :
         {"SELECT * FROM kelo_card_rows", "SELECT kelo_card_id, tag_id FROM kelo_card_tag_rows",
          "SELECT kelo_card_id, parent_kelo_card_id FROM edge_rows",
          "SELECT kelo_card_id, reference_kelo_card_id FROM reference_rows"}) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                sqlite3_column_text(statement, c);
                bytes += sqlite3_column_bytes(statement, c);
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return bytes > 0 ? 0 : 1;
}

// Milliseconds from the spawn to the end; negative when the run failed.
double timedRun(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(const QString &program, const QStringList &arguments)
{
    QList<double> times;
    for (int run = 0; run <= runs; ++run) {
        const double time = timedRun(program, arguments);
        if (time < 0) {
            return -1;
        }
        if (run > 0) { // the first one warms the caches
            times.append(time);
        }
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

struct Command {
    QString label;
    QStringList arguments;
};

void table(int cardCount)
{
    QTemporaryDir dataDir;
    const QString database = dataDir.filePath(QStringLiteral("vintrel.db"));
    QFile::copy(Corpus::databaseWithCards(cardCount), database);
    const QString cli = QStringLiteral(VINTREL_CLI_PATH);
    const QStringList onData{QStringLiteral("--data-dir"), dataDir.path()};
    const QList<Command> commands{
        {QStringLiteral("info"), {QStringLiteral("info")}},
        {QStringLiteral("list --count"), {QStringLiteral("list"), QStringLiteral("--count")}},
        {QStringLiteral("search: rare word"), {QStringLiteral("search"), QStringLiteral("4242")}},
        {QStringLiteral("search: absent word"),
         {QStringLiteral("search"), QStringLiteral("zebra")}},
        {QStringLiteral("search: word in most cards"),
         {QStringLiteral("search"), QStringLiteral("lemma")}},
        {QStringLiteral("search: two words, few hits"),
         {QStringLiteral("search"), QStringLiteral("card 4242")}},
        {QStringLiteral("search: two words, many hits"),
         {QStringLiteral("search"), QStringLiteral("lemma proof")}},
    };
    const double floor = median(QCoreApplication::applicationFilePath(),
                                {QString::fromLatin1(stepOption), database});
    out() << "\n"
          << cardCount << " cards; floor (a process stepping the rows): " << floor << " ms\n";
    out() << "command                          median, ms   × floor   × info\n";
    double info = 0;
    for (const Command &command : commands) {
        const double time = median(cli, onData + command.arguments);
        info = info > 0 ? info : time;
        out() << command.label.leftJustified(33) << QString::number(time, 'f', 1).rightJustified(9)
              << QString::number(time / floor, 'f', 2).rightJustified(10)
              << QString::number(time / info, 'f', 2).rightJustified(9) << Qt::endl;
    }
}
} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], stepOption) == 0) {
        return stepRows(argv[2]);
    }
    QCoreApplication application(argc, argv);
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly)) {
        out() << "Load average at the start: " << load.readAll().trimmed() << Qt::endl;
    }
    QList<int> counts;
    for (int i = 1; i < argc; ++i) {
        counts.append(QString::fromLatin1(argv[i]).toInt());
    }
    for (const int count : counts.isEmpty() ? QList<int>{1000, 10000, 100000} : counts) {
        table(count);
    }
    return 0;
}
