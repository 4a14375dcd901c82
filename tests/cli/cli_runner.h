#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

// Running the built vintrel-cli as a user would, in a fresh folder per case,
// and checking what it prints.

// One expected value in a document: a path of object keys and array
// indexes joined with ".", "#" for the length of an array, "~" for the keys
// of an object ("" is the whole document). Texts may hold "{dir}" and
// captured "{names}".
struct Check {
    QString path;
    QJsonValue value;
    bool pattern = false; // value is a regular expression for a text
};

Check is(const QString &path, const QJsonValue &value);
Check matches(const QString &path, const QString &pattern);

// One run of vintrel-cli on the scenario's data directory.
struct Step {
    QStringList args;
    int exitCode = 0;
    QList<Check> checks;
    QString error;      // what standard error says when it fails
    bool exact = false; // the error is the whole line, not a part of it
    QByteArray input;
    QString captureName; // remembers the text at capturePath as "{captureName}"
    QString capturePath;
    std::optional<QString> printed; // the whole output when it is not JSON
    qint64 fileSizeLimit = 0;       // bytes a file may grow to, as on a full disk; 0: none

    Step withInput(const QByteArray &bytes) const;
    Step capture(const QString &name, const QString &path) const;
    Step onFullDisk(qint64 limit = 1) const;
};

Step ok(const QStringList &args, const QList<Check> &checks = {});
// Succeeds printing this text followed by a line feed.
Step prints(const QStringList &args, const QString &text);
Step refused(const QStringList &args, const QString &message);
Step refusedMentioning(const QStringList &args, const QString &fragment);
// Usage errors name the program, in the usage line or in the hint to --help.
Step usage(const QStringList &args);
Step count(int cards);

// Files to create in the case's folder before the first step, by relative path.
using Files = QHash<QString, QByteArray>;

struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

QJsonValue parseDocument(const QByteArray &bytes, QString *error);
// The names of the entries of a ZIP archive, or one text naming the error.
QStringList zipEntryNames(const QString &path);

class CliRunner {
public:
    CliRunner();

    static QString programPath();

    QString folder() const { return m_folder->path(); }
    QString dataDirectory() const { return m_folder->filePath(QStringLiteral("data")); }

    // Runs with the arguments as given, in an environment whose default data
    // locations are inside the case's folder.
    Result execute(const QStringList &args, const QByteArray &input = {},
                   const QHash<QString, QString> &environment = {}, qint64 fileSizeLimit = 0);
    // Runs on the case's data directory and returns the printed document.
    QJsonValue succeed(const QStringList &args);
    // Runs on the case's data directory and checks the outcome (QVERIFY).
    void runStep(const Step &step);
    // Creates the files, then runs the steps up to the first failing one.
    void runScenario(const Files &files, const QList<Step> &steps);
    QString substitute(const QString &text) const;

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QHash<QString, QString> m_captured;
};

Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(Files)
