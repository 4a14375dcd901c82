/*
 * Runs vintrel-cli as a child process and checks its exit code and output against a list of
 * expected steps. Small factory functions describe a step, and runScenario() writes the input
 * files and passes the steps one by one to runStep(), which fills in placeholders, calls execute()
 * and compares the result. Texts captured from one step's output are kept in the runner and can be
 * used in the arguments and expectations of later steps, so the order of steps matters. The checks
 * use QVERIFY, which leaves only the function it stands in, so callers have to ask whether the
 * test has failed.
 */
#include "cli_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <zip.h>

namespace {
// In the child, before it runs: files cannot grow past the limit, and a write
// that would is refused (EFBIG) instead of killing the process, as a write to
// a full disk is refused.
void limitFileSize(qint64 bytes)
{
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Both the limit and an ignored signal are kept across exec, so they still hold once the child
    // has become vintrel-cli.
    std::signal(SIGXFSZ, SIG_IGN);
}

// Walks one step per part: "references.0.title" takes the key, then the first element, then its
// key. An empty path has no parts and returns the root. A missing key or index gives an undefined
// value, so the check fails with a message instead of crashing.
QJsonValue at(const QJsonValue &root, const QString &path)
{
    QJsonValue value = root;
    for (const QString &part : path.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("#")) {
            value = int(value.toArray().size());
        } else if (part == QLatin1String("~")) {
            // The keys come out sorted, so an expected list has to be in alphabetical order.
            value = QJsonArray::fromStringList(value.toObject().keys());
        } else if (value.isArray()) {
            value = value.toArray().at(part.toInt());
        } else {
            value = value.toObject().value(part);
        }
    }
    return value;
}

QString text(const QJsonValue &value)
{
    // A JSON document can be built only from an array or object, hence the wrapping. Failure
    // messages therefore show a text as ["B"], and a missing value as [null].
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

} // namespace

Check is(const QString &path, const QJsonValue &value)
{
    return {path, value};
}

Check matches(const QString &path, const QString &pattern)
{
    return {path, pattern, true};
}

Step ok(const QStringList &args, const QList<Check> &checks)
{
    // The values follow the order of the fields in Step, here and in the other factories, so a
    // field added in the middle of Step has to be added in each of them. The empty second-to-last
    // value leaves printed unset, which makes runStep() expect JSON.
    return {args, 0, checks, {}, false, {}, {}, {}, {}, 0};
}

// Succeeds printing this text followed by a line feed.
Step prints(const QStringList &args, const QString &text)
{
    return {args, 0, {}, {}, false, {}, {}, {}, text, 0};
}

Step refused(const QStringList &args, const QString &message)
{
    return {args, 1, {}, message, true, {}, {}, {}, {}, 0};
}

Step refusedMentioning(const QStringList &args, const QString &fragment)
{
    return {args, 1, {}, fragment, false, {}, {}, {}, {}, 0};
}

// Usage errors name the program, in the usage line or in the hint to --help.
Step usage(const QStringList &args)
{
    return {args, 2, {}, QStringLiteral("vintrel-cli"), false, {}, {}, {}, {}, 0};
}

Step count(int cards)
{
    // The command prints a bare number, and the empty path compares the whole document with it.
    return ok({"list", "--count"}, {is("", cards)});
}

Step Step::withInput(const QByteArray &bytes) const
{
    // Returns a changed copy, so these calls can be chained onto a factory inside a list of steps.
    Step step = *this;
    step.input = bytes;
    return step;
}

Step Step::capture(const QString &name, const QString &path) const
{
    Step step = *this;
    step.captureName = name;
    step.capturePath = path;
    return step;
}

Step Step::onFullDisk(qint64 limit) const
{
    Step step = *this;
    step.fileSizeLimit = limit;
    return step;
}

QJsonValue parseDocument(const QByteArray &bytes, QString *error)
{
    QJsonParseError parseError;
    // The brackets let a bare value such as 2 parse as [2]. Empty output becomes [], which is no
    // parse error but has no single element, so the result is null while the error stays empty.
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + bytes + ']', &parseError);
    *error = parseError.error == QJsonParseError::NoError ? QString() : parseError.errorString();
    return wrapped.array().size() == 1 ? wrapped.array().at(0) : QJsonValue();
}

QString CliRunner::programPath()
{
    return QStringLiteral(VINTREL_CLI_PATH);
}

CliRunner::CliRunner() : m_folder(std::make_unique<QTemporaryDir>())
{
    QVERIFY(m_folder->isValid());
    m_captured = {{QStringLiteral("dir"), m_folder->path()}};
}

QString CliRunner::substitute(const QString &text) const
{
    QString result = text;
    for (auto it = m_captured.cbegin(); it != m_captured.cend(); ++it) {
        // Only captured names are replaced. A pattern such as \d{12} therefore passes unchanged,
        // as long as nothing is captured under the name "12".
        result.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
    }
    return result;
}

// Runs with --data-dir, in an environment whose default data locations are
// inside the case's folder, so a run can never reach the user's data.
Result CliRunner::execute(const QStringList &args, const QByteArray &input,
                          const QHash<QString, QString> &environment, qint64 fileSizeLimit)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("VINTREL_DATA_DIR"));
    env.insert(QStringLiteral("HOME"), m_folder->filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_folder->filePath(QStringLiteral("xdg")));
    // Applied last, so a caller can set again what was removed or redirected above, such as
    // VINTREL_DATA_DIR.
    for (auto it = environment.cbegin(); it != environment.cend(); ++it) {
        env.insert(it.key(), it.value());
    }
    QProcess process;
    process.setProcessEnvironment(env);
    if (fileSizeLimit > 0) {
        // The modifier runs in the child only, so the test process keeps its own limits.
        process.setChildProcessModifier([fileSizeLimit] { limitFileSize(fileSizeLimit); });
    }
    process.start(programPath(), args);
    process.write(input);
    // Ends the child's standard input after the bytes are written. A command that reads its
    // content from there would otherwise wait for more until the timeout.
    process.closeWriteChannel();
    Result result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        // A failed start, a crash or more than 60 seconds leaves the exit code at -1, which none
        // of the step factories expects.
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

void CliRunner::runStep(const Step &step)
{
    QStringList args = {QStringLiteral("--data-dir"), dataDirectory()};
    for (const QString &arg : step.args) {
        args << substitute(arg);
    }
    const Result result = execute(args, step.input, {}, step.fileSizeLimit);
    // Leaves out the two --data-dir arguments and cuts the rest to 200 bytes, as some cases pass
    // titles of thousands of characters.
    const QByteArray shown = "vintrel-cli " + args.mid(2).join(QLatin1Char(' ')).toUtf8().left(200);
    QVERIFY2(result.exitCode == step.exitCode,
             shown + " exited " + QByteArray::number(result.exitCode) + ": " + result.err);
    if (step.exitCode != 0) {
        QVERIFY2(result.out.isEmpty(), shown + " printed " + result.out);
        QVERIFY2(result.err.endsWith('\n') && result.err.count('\n') == 1,
                 shown + " did not print one error line: " + result.err);
        const QString line = QString::fromUtf8(result.err.chopped(1));
        const QString expected = substitute(step.error);
        QVERIFY2(step.exact ? line == expected : line.contains(expected),
                 shown + " printed the error " + line.toUtf8());
        return;
    }
    QVERIFY2(result.err.isEmpty(), shown + " wrote to standard error: " + result.err);
    if (step.printed) {
        const QByteArray expected = substitute(*step.printed).toUtf8() + '\n';
        QVERIFY2(result.out == expected, shown + " printed " + result.out);
        return;
    }
    QVERIFY2(result.out.endsWith('\n') && result.out.count('\n') == 1,
             shown + " did not print one line: " + result.out);
    QString error;
    const QJsonValue document = parseDocument(result.out, &error);
    QVERIFY2(error.isEmpty(), shown + " printed no JSON document: " + error.toUtf8());
    for (const Check &check : step.checks) {
        const QJsonValue found = at(document, check.path);
        // Placeholders are filled in only when the expected value itself is a text, not inside an
        // expected array or object.
        const QString expected = check.value.isString() ? substitute(check.value.toString()) : "";
        const bool good =
            check.pattern ? QRegularExpression(QRegularExpression::anchoredPattern(expected))
                                .match(found.toString())
                                .hasMatch()
                          : found == (check.value.isString() ? QJsonValue(expected) : check.value);
        QVERIFY2(good, shown + ": " + check.path.toUtf8() + " is " + text(found).toUtf8() +
                           ", expected " + text(check.value).toUtf8());
    }
    // Reached only when all checks have passed. A value that is not a text is remembered as an
    // empty one.
    if (!step.captureName.isEmpty()) {
        m_captured.insert(step.captureName, at(document, step.capturePath).toString());
    }
}

QJsonValue CliRunner::succeed(const QStringList &args)
{
    const Result result =
        execute(QStringList{QStringLiteral("--data-dir"), dataDirectory()} + args);
    QString error;
    const QJsonValue document = parseDocument(result.out, &error);
    if (result.exitCode != 0 || !error.isEmpty()) {
        // Only warns, without failing the test, so the caller has to check the returned document.
        // The arguments are passed as they are, without filling in placeholders.
        qWarning() << args << "failed:" << result.err;
    }
    return document;
}

void CliRunner::runScenario(const Files &files, const QList<Step> &steps)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = m_folder->filePath(it.key());
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }
    for (const Step &step : steps) {
        runStep(step);
        // A failed check returns from runStep() alone. Without this, later steps would run on a
        // state the scenario did not intend and bury the first error.
        if (QTest::currentTestFailed()) {
            return;
        }
    }
}

QStringList zipEntryNames(const QString &path)
{
    int error = 0;
    zip_t *archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        return {QStringLiteral("cannot open archive, libzip error %1").arg(error)};
    }
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        // Strict encoding reads a name as UTF-8 only if its entry is marked so, which makes a
        // non-ASCII name written without the mark come out wrong and be noticed.
        names << QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_STRICT));
    }
    // Closes the archive without writing anything back.
    zip_discard(archive);
    return names;
}
