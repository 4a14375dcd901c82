// Start-up, memory and scrolling of the application itself: the built binary
// runs as a child process on a copy of a generated database and reports,
// through its benchmark hooks, when the first frame of the home list with its
// card rows was swapped, when the list of all cards was complete, or the frame
// intervals of a trip through the whole list.
//
// Run under an X server, e.g.
//   xvfb-run -a -s "-screen 0 1280x800x24" bench_startup [startup|memory|scroll|surfing|huge]
//   [pixels per frame]
// The start-up, memory and scrolling parts (home list and Surfing tab) run by default; the list
// moves 400 pixels per frame unless told. "huge" starts on 1,000 cards of which the first has 1 MB
// or 2 MB of content.
//
// Each start-up run is a new process on a fresh data directory whose database
// file is a new copy, written to disk and dropped from the OS file cache: the
// database is read from the disk as on the first start after a reboot. The
// program, the Qt libraries and the fonts stay in the file cache (a warm-up run
// comes first), so "cold" here means a new process and a cold database.
#include "corpus.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {
constexpr int startupRuns = 5;
constexpr int timeoutMilliseconds = 900'000;
const QString firstFramePrefix = QStringLiteral("First frame: ");
const QString scrollPrefix = QStringLiteral("Scroll frames: ");
const QString listCompletePrefix = QStringLiteral("List complete: ");
constexpr int memoryRuns = 3;
constexpr unsigned settleSeconds = 3;
const QByteArray firstFrameProbe = QByteArrayLiteral("VINTREL_EXIT_AFTER_FIRST_FRAME=1");

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

struct AppRun {
    QStringList lines;
    // Milliseconds from the spawn to the arrival of each line.
    QList<double> lineTimes;
    // Milliseconds from the spawn to the end of the process.
    double endTime = 0;
    int waitStatus = -1;
    long peakResidentKilobytes = 0;
    // Resident now and at most so far, as the process status tells them.
    long settledResidentKilobytes = 0;
    long settledPeakKilobytes = 0;
    bool timedOut = false;

    bool succeeded() const
    {
        return !timedOut && WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0;
    }

    // The index of the first line that begins with the prefix, or -1.
    qsizetype lineStartingWith(const QString &prefix) const
    {
        const auto found = std::find_if(lines.cbegin(), lines.cend(), [&](const QString &line) {
            return line.startsWith(prefix);
        });
        return found == lines.cend() ? -1 : found - lines.cbegin();
    }
};

// A copy of the database as the application's database in a new data
// directory, on the disk and out of the file cache.
void placeColdDatabase(const QString &corpus, const QString &dataDirectory)
{
    const QString path = dataDirectory + QStringLiteral("/vintrel.db");
    if (!QFile::copy(corpus, path)) {
        qFatal("cannot copy %s to %s", qPrintable(corpus), qPrintable(path));
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ::fsync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

std::vector<QByteArray> childEnvironment(const QList<QByteArray> &settings)
{
    std::vector<QByteArray> environment;
    for (char **entry = environ; *entry; ++entry) {
        environment.emplace_back(*entry);
    }
    environment.emplace_back("QT_QPA_PLATFORM=xcb");
    for (const QByteArray &setting : settings) {
        environment.push_back(setting);
    }
    return environment;
}

pid_t spawnProgram(const char *path, const QList<QByteArray> &settings, int outputFd)
{
    std::vector<QByteArray> environment = childEnvironment(settings);
    std::vector<char *> envp;
    for (QByteArray &entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    QByteArray program(path);
    char *argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, path, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        qFatal("cannot start %s: %s", path, strerror(error));
    }
    return pid;
}

// Reads the child's output line by line until it closes it, time runs out, or
// (when given) a line beginning with the prefix has arrived.
void collectLines(int fd, const QElapsedTimer &clock, AppRun &run, const QString &stopAt = {})
{
    QByteArray pending;
    char buffer[4096];
    for (;;) {
        pollfd readable{fd, POLLIN, 0};
        const qint64 left = timeoutMilliseconds - clock.elapsed();
        if (left <= 0 || ::poll(&readable, 1, int(left)) == 0) {
            run.timedOut = true;
            return;
        }
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0) {
            return;
        }
        pending.append(buffer, count);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            run.lines << QString::fromUtf8(pending.left(end));
            run.lineTimes << double(clock.nsecsElapsed()) / 1e6;
            pending.remove(0, end + 1);
            if (!stopAt.isEmpty() && run.lines.constLast().startsWith(stopAt)) {
                return;
            }
        }
    }
}

// What a run does once a line beginning with the prefix has arrived, before
// it reads the rest of the output: look at the process, end it.
struct Interlude {
    QString prefix;
    std::function<void(pid_t, AppRun &)> act;
};

// Runs the program with the settings added to this process's environment;
// ends this process when the program fails.
AppRun runProgram(const char *path, const QList<QByteArray> &settings,
                  const Interlude &interlude = {})
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        qFatal("cannot make a pipe");
    }
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = spawnProgram(path, settings, pipeFds[1]);
    ::close(pipeFds[1]);
    AppRun run;
    collectLines(pipeFds[0], clock, run, interlude.prefix);
    if (interlude.act && !run.timedOut) {
        interlude.act(pid, run);
        collectLines(pipeFds[0], clock, run);
    }
    if (run.timedOut) {
        ::kill(pid, SIGKILL);
    }
    ::close(pipeFds[0]);
    rusage usage{};
    ::wait4(pid, &run.waitStatus, 0, &usage);
    run.endTime = double(clock.nsecsElapsed()) / 1e6;
    run.peakResidentKilobytes = usage.ru_maxrss;
    if (!run.succeeded()) {
        out() << "The program failed (wait status " << run.waitStatus
              << (run.timedOut ? ", timed out" : "") << "); its output:\n"
              << run.lines.join(QLatin1Char('\n')) << Qt::endl;
        std::exit(EXIT_FAILURE);
    }
    return run;
}

// Runs the application on a cold copy of the corpus, with the probe and an
// optional further setting in its environment.
AppRun runOnCorpus(const QString &corpus, const QByteArray &probe, const QByteArray &setting = {},
                   const Interlude &interlude = {})
{
    QTemporaryDir dataDirectory;
    placeColdDatabase(corpus, dataDirectory.path());
    QList<QByteArray> settings{"VINTREL_DATA_DIR=" + QFile::encodeName(dataDirectory.path()),
                               probe};
    if (!setting.isEmpty()) {
        settings.append(setting);
    }
    return runProgram(VINTREL_APP_PATH, settings, interlude);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// From a line "<prefix><ms> ms": the time the program reported and the time
// the line arrived here.
std::pair<double, double> reportedTimes(const AppRun &run, const QString &prefix)
{
    const qsizetype index = run.lineStartingWith(prefix);
    if (index < 0) {
        qFatal("the program printed no line beginning with \"%s\"", qPrintable(prefix));
    }
    const QString figure = run.lines[index].mid(prefix.size()).section(u' ', 0, 0);
    return {figure.toDouble(), run.lineTimes[index]};
}

// Medians of several starts: a row of a start-up table.
void startupRow(const QString &label, const std::function<AppRun()> &start, int runs = startupRuns)
{
    QList<double> reported;
    QList<double> arrived;
    QList<double> megabytes;
    for (int i = 0; i < runs; ++i) {
        const AppRun run = start();
        const auto [inApp, atBench] = reportedTimes(run, firstFramePrefix);
        reported << inApp;
        arrived << atBench;
        megabytes << double(run.peakResidentKilobytes) / 1024;
    }
    out() << qSetFieldWidth(8) << label << qSetFieldWidth(14) << median(reported) << median(arrived)
          << median(megabytes) << qSetFieldWidth(0) << "   ";
    for (const double time : arrived) {
        out() << " " << time;
    }
    out() << Qt::endl;
}

void startupRow(const QString &label, const QString &corpus, int runs = startupRuns)
{
    startupRow(
        label, [&corpus] { return runOnCorpus(corpus, firstFrameProbe); }, runs);
}

void startupTable()
{
    out() << "Start-up to the first swapped frame of the home list with its rows; median of "
          << startupRuns << " runs (new process, cold database, warm program)\n"
          << "(floor: a window of the same style and renderer showing 20 plain rows, no data)\n"
          << "   cards  from main, ms from spawn, ms   peak RSS, MB   from spawn, each run, ms"
          << Qt::endl;
    runOnCorpus(Corpus::databaseWithCards(10'000), firstFrameProbe);
    startupRow(QStringLiteral("floor"), [] { return runProgram(VINTREL_FLOOR_PATH, {}); });
    for (const int cardCount : {10'000, 100'000}) {
        startupRow(QString::number(cardCount), Corpus::databaseWithCards(cardCount));
    }
}

void hugeCardTable(int runs)
{
    const int cardCount = 1'000;
    out() << "Start-up to the first swapped frame of the home list of " << cardCount
          << " cards whose first card is huge; median of " << runs << " runs\n"
          << " content  from main, ms from spawn, ms   peak RSS, MB   from spawn, each run, ms"
          << Qt::endl;
    for (const qsizetype size : {1'000'000, 2'000'000}) {
        startupRow(QStringLiteral("%1 MB").arg(size / 1'000'000),
                   Corpus::databaseWithHugeCard(cardCount, size), runs);
    }
}

// A figure of /proc/<pid>/status in kilobytes ("VmRSS", "VmHWM").
long statusKilobytes(pid_t pid, const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':')) {
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

// Memory once the list of all cards is complete and the application has had
// time to settle (the formula engine loads then): a row of the table.
void memoryRow(int cardCount)
{
    QList<double> complete;
    QList<double> settled;
    QList<double> peak;
    const Interlude settle{listCompletePrefix, [](pid_t pid, AppRun &run) {
                               ::sleep(settleSeconds);
                               run.settledResidentKilobytes = statusKilobytes(pid, "VmRSS");
                               run.settledPeakKilobytes = statusKilobytes(pid, "VmHWM");
                               ::kill(pid, SIGTERM);
                           }};
    for (int i = 0; i < memoryRuns; ++i) {
        const AppRun run = runOnCorpus(Corpus::databaseWithCards(cardCount),
                                       "VINTREL_BENCH_LIST_COMPLETE=1", {}, settle);
        complete << reportedTimes(run, listCompletePrefix).first;
        settled << double(run.settledResidentKilobytes) / 1024;
        peak << double(run.settledPeakKilobytes) / 1024;
    }
    out() << qSetFieldWidth(8) << cardCount << qSetFieldWidth(16) << median(complete)
          << median(settled) << median(peak) << qSetFieldWidth(0) << Qt::endl;
}

void memoryTable()
{
    out() << "Memory " << settleSeconds << " s after the list of all cards is complete; median of "
          << memoryRuns << " runs (new process, cold database)\n"
          << "   cards  complete from main, ms    resident, MB        peak, MB" << Qt::endl;
    for (const int cardCount : {1'000, 10'000, 100'000}) {
        memoryRow(cardCount);
    }
}

// One trip through a list: a row of the table.
void scrollRow(const QString &name, const QString &corpus, int pixelsPerFrame,
               const QByteArray &list = {})
{
    const AppRun run =
        runOnCorpus(corpus, "VINTREL_BENCH_SCROLL=" + QByteArray::number(pixelsPerFrame),
                    list.isEmpty() ? QByteArray() : "VINTREL_BENCH_SURFING=" + list);
    const qsizetype index = run.lineStartingWith(scrollPrefix);
    if (index < 0) {
        qFatal("the application printed no scrolling figures");
    }
    out() << qSetFieldWidth(8) << Qt::left << name << Qt::right << qSetFieldWidth(14)
          << double(run.peakResidentKilobytes) / 1024 << run.endTime - run.lineTimes[index]
          << qSetFieldWidth(0) << "  " << run.lines[index] << Qt::endl;
}

void scrollTable(int pixelsPerFrame)
{
    const int cardCount = 10'000;
    out() << "Scrolling the home list of " << cardCount << " cards from top to end, "
          << pixelsPerFrame << " px per frame, intervals between swapped frames\n"
          << "(plain: one formula, mostly below the lines a tile shows; formulas: two formulas "
             "on two cards in three, nearly all different)\n"
          << "corpus    peak RSS, MB  quit took, ms  figures of the application" << Qt::endl;
    scrollRow(QStringLiteral("plain"), Corpus::databaseWithCards(cardCount), pixelsPerFrame);
    scrollRow(QStringLiteral("formulas"), Corpus::databaseWithFormulaCards(cardCount),
              pixelsPerFrame);
}

void surfingTable(int pixelsPerFrame)
{
    const int cardCount = 10'000;
    out() << "Scrolling the Surfing tab of " << cardCount << " plain cards from top to end, "
          << pixelsPerFrame << " px per frame, in each layout\n"
          << "layout    peak RSS, MB  quit took, ms  figures of the application" << Qt::endl;
    const QString corpus = Corpus::databaseWithCards(cardCount);
    scrollRow(QStringLiteral("titles"), corpus, pixelsPerFrame, "titles");
    scrollRow(QStringLiteral("cards"), corpus, pixelsPerFrame, "cards");
}
} // namespace

int main(int argc, char **argv)
{
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly)) {
        out() << "Load average at the start: " << load.readAll().trimmed() << Qt::endl;
    }
    out() << Qt::fixed << qSetRealNumberPrecision(0);
    const QString part = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int pixelsPerFrame = argc > 2 ? std::atoi(argv[2]) : 400;
    if (part.isEmpty() || part == QLatin1String("startup")) {
        startupTable();
    }
    if (part.isEmpty() || part == QLatin1String("memory")) {
        memoryTable();
    }
    if (part.isEmpty() || part == QLatin1String("scroll")) {
        scrollTable(pixelsPerFrame);
    }
    if (part.isEmpty() || part == QLatin1String("surfing")) {
        surfingTable(pixelsPerFrame);
    }
    if (part == QLatin1String("huge")) {
        hugeCardTable(argc > 2 ? std::atoi(argv[2]) : startupRuns);
    }
    return 0;
}
