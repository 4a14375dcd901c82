#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

struct CommandSpec;
class WordReader;

// One parsed invocation of vintrel-cli: the global options, the command (two
// words for the trash, project, pin and unpin commands, such as "trash list"),
// its arguments and its options. Options may be written "--name value" or
// "--name=value"; "--" ends the options, so later words starting with "-" are
// arguments; a lone "-" is a value. A word shaped like an identifier is an
// argument even when it begins with "--". The global option --data-dir is accepted
// before or after the command. --help and --version print their text and run
// no command.
class CommandLine {
public:
    // Throws UsageError when the words fit no command.
    static CommandLine parse(const QStringList &words);
    // The synopsis of every command, one per line.
    static QString help();

    bool wantsHelp() const { return m_help; }
    bool wantsVersion() const { return m_version; }
    const QString &dataDirectory() const { return m_dataDirectory; }
    const QString &command() const { return m_command; }
    QString argument(qsizetype index) const { return m_arguments.value(index); }
    // The arguments from the index on.
    QStringList arguments(qsizetype from) const { return m_arguments.mid(from); }
    bool has(const QString &option) const { return m_options.contains(option); }
    QString value(const QString &option) const;
    QStringList values(const QString &option) const { return m_options.value(option); }

private:
    bool takeGlobalOption(WordReader &reader);
    void takeLeadingOptions(WordReader &reader);
    const CommandSpec &takeCommand(WordReader &reader);
    void takeCommandWords(const CommandSpec &spec, WordReader &reader);
    static bool isIdentifier(const CommandSpec &spec, const QString &word);
    void takeRest(const CommandSpec &spec, WordReader &reader);
    void takeOption(const CommandSpec &spec, WordReader &reader);
    void check(const CommandSpec &spec) const;

    bool m_help = false;
    bool m_version = false;
    QString m_dataDirectory;
    QString m_command;
    QStringList m_arguments;
    QHash<QString, QStringList> m_options;
};
