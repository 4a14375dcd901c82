/*
 * Parses the words after the program name into a command, its arguments and its options, driven by
 * one table of command descriptions. Leading global options are read first, then the command name
 * of one or two words, then the remaining words, and last the counts and exclusive options are
 * checked. A single WordReader passes through these steps and holds the position, so their order
 * matters. Problems are thrown as UsageError, and the text gains a hint that depends on whether
 * the command was known yet. The help text comes from the same table.
 */
#include "command_line.h"

#include "storage/random_id.h"
#include "usage_error.h"

// A flag takes no value and a single option takes one; both may be given once. A repeated option
// takes a value each time and keeps them all.
enum class OptionKind { flag, single, repeated };

struct OptionSpec {
    QString name; // without the leading "--"
    OptionKind kind;
};

// One row of the command table. The parser reads the argument names, options and exclusive names,
// while the synopsis is only printed, so a change to the options has to be made in both places.
struct CommandSpec {
    QString name;
    QStringList arguments;
    QList<OptionSpec> options;
    QStringList exclusive; // options that cannot be given together
    QString synopsis;      // what follows the name in the usage line

    // Expects the name with its leading dashes, as it was typed. The pointer refers into this
    // object and is null when the command has no such option.
    const OptionSpec *option(const QString &name) const
    {
        for (const OptionSpec &spec : options) {
            if (QStringLiteral("--") + spec.name == name) {
                return &spec;
            }
        }
        return nullptr;
    }
};

// Reads the words of a command line one at a time.
class WordReader {
public:
    explicit WordReader(const QStringList &words) : m_words(words) {}

    bool atEnd() const { return m_index >= m_words.size(); }
    // At least one word must be left; callers check atEnd() or peek at the word first.
    QString take() { return m_words.at(m_index++); }
    QString peek() const { return atEnd() ? QString() : m_words.at(m_index); }

    // True when the next word is an option; passes over the "--" that ends
    // the options.
    bool atOption()
    {
        // Only the first "--" is passed over; a second one is an ordinary word. This moves the
        // reader even when the answer is false, so the reader may stand at the end afterwards, and
        // callers have to ask atEnd() again.
        if (!m_optionsEnded && !atEnd() && m_words.at(m_index) == QLatin1String("--")) {
            m_optionsEnded = true;
            ++m_index;
        }
        if (m_optionsEnded || atEnd()) {
            return false;
        }
        // Identifiers may begin with "-": only "--name" and "-h" are options.
        const QString &word = m_words.at(m_index);
        return (word.size() > 2 && word.startsWith(QLatin1String("--"))) ||
               word == QLatin1String("-h");
    }

    // Takes the option at the reader, splitting "--name=value".
    void takeOption()
    {
        const QString word = take();
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        // Splits at the first equals sign: "--title=a=b" gives the name "--title" and the value
        // "a=b". "--title=" has an inline value too, an empty one, so the next word is not taken
        // for it.
        m_hasInlineValue = word.startsWith(QLatin1String("--")) && equals > 0;
        m_optionName = m_hasInlineValue ? word.left(equals) : word;
        m_inlineValue = m_hasInlineValue ? word.mid(equals + 1) : QString();
    }

    const QString &optionName() const { return m_optionName; }
    bool hasInlineValue() const { return m_hasInlineValue; }

    QString optionValue()
    {
        // Without an inline value the next word is taken whatever it looks like: "--title --tag"
        // sets the title to "--tag", and "--title --" sets it to "--".
        if (m_hasInlineValue) {
            return m_inlineValue;
        }
        if (atEnd()) {
            throw UsageError((m_optionName + QStringLiteral(" needs a value")).toStdString());
        }
        return take();
    }

private:
    QStringList m_words;
    qsizetype m_index = 0;
    bool m_optionsEnded = false;
    QString m_optionName;
    QString m_inlineValue;
    bool m_hasInlineValue = false;
};

namespace {
const QString dataDirOption = QStringLiteral("--data-dir");
const QString program = QStringLiteral("vintrel-cli");

const QList<CommandSpec> &commands()
{
    using K = OptionKind;
    const QList<OptionSpec> content = {{QStringLiteral("content"), K::single},
                                       {QStringLiteral("content-file"), K::single}};
    const QStringList contentChoice = {QStringLiteral("content"), QStringLiteral("content-file")};
    // Static, so the pointers and references handed out by findCommand() and takeCommand() stay
    // valid. The order of the rows is the order in the help text and in the list of choices of a
    // group.
    static const QList<CommandSpec> specs = {
        {QStringLiteral("info"), {}, {}, {}, {}},
        {QStringLiteral("add"),
         {},
         QList<OptionSpec>{{QStringLiteral("title"), K::single},
                           {QStringLiteral("tag"), K::repeated},
                           {QStringLiteral("parent"), K::repeated}} +
             content,
         contentChoice,
         QStringLiteral("[--title T] [--content C | --content-file F|-] [--tag NAME]... "
                        "[--parent TITLE]...")},
        {QStringLiteral("edit"),
         {QStringLiteral("TITLE")},
         QList<OptionSpec>{{QStringLiteral("title"), K::single},
                           {QStringLiteral("tag"), K::repeated},
                           {QStringLiteral("untag"), K::repeated},
                           {QStringLiteral("parent"), K::repeated},
                           {QStringLiteral("unparent"), K::repeated}} +
             content,
         contentChoice,
         QStringLiteral("TITLE [--title T] [--content C | --content-file F|-] [--tag NAME]... "
                        "[--untag NAME]... [--parent TITLE]... [--unparent TITLE]...")},
        {QStringLiteral("show"), {QStringLiteral("TITLE")}, {}, {}, QStringLiteral("TITLE")},
        {QStringLiteral("list"),
         {},
         {{QStringLiteral("count"), K::flag}},
         {},
         QStringLiteral("[--count]")},
        {QStringLiteral("delete"), {QStringLiteral("TITLE")}, {}, {}, QStringLiteral("TITLE")},
        {QStringLiteral("trash list"), {}, {}, {}, {}},
        {QStringLiteral("trash restore"), {QStringLiteral("ID")}, {}, {}, QStringLiteral("ID")},
        {QStringLiteral("trash delete"), {QStringLiteral("ID")}, {}, {}, QStringLiteral("ID")},
        {QStringLiteral("trash clear"), {}, {}, {}, {}},
        {QStringLiteral("tags"), {}, {}, {}, {}},
        {QStringLiteral("export-markdown"),
         {QStringLiteral("FILE")},
         {},
         {},
         QStringLiteral("FILE")},
        {QStringLiteral("backup"), {QStringLiteral("FILE")}, {}, {}, QStringLiteral("FILE")},
        {QStringLiteral("import"), {QStringLiteral("FILE")}, {}, {}, QStringLiteral("FILE")},
        {QStringLiteral("import-markdown"), {QStringLiteral("DIR")}, {}, {}, QStringLiteral("DIR")},
        {QStringLiteral("project list"), {}, {}, {}, {}},
        {QStringLiteral("project create"),
         {QStringLiteral("NAME")},
         {},
         {},
         QStringLiteral("NAME")},
        {QStringLiteral("project rename"),
         {QStringLiteral("ID"), QStringLiteral("NAME")},
         {},
         {},
         QStringLiteral("ID NAME")},
        {QStringLiteral("project delete"), {QStringLiteral("ID")}, {}, {}, QStringLiteral("ID")},
        {QStringLiteral("project add"),
         {QStringLiteral("ID"), QStringLiteral("TITLE...")},
         {},
         {},
         QStringLiteral("ID TITLE...")},
        {QStringLiteral("project show"), {QStringLiteral("ID")}, {}, {}, QStringLiteral("ID")},
        {QStringLiteral("project markdown"), {QStringLiteral("ID")}, {}, {}, QStringLiteral("ID")},
        {QStringLiteral("pin tag"), {QStringLiteral("ID")}, {}, {}, QStringLiteral("ID")},
        {QStringLiteral("pin project"), {QStringLiteral("ID")}, {}, {}, QStringLiteral("ID")},
        {QStringLiteral("unpin tag"), {QStringLiteral("ID")}, {}, {}, QStringLiteral("ID")},
        {QStringLiteral("unpin project"), {QStringLiteral("ID")}, {}, {}, QStringLiteral("ID")},
        {QStringLiteral("search"), {QStringLiteral("QUERY")}, {}, {}, QStringLiteral("QUERY")},
        {QStringLiteral("history"), {}, {}, {}, {}},
        {QStringLiteral("history add"), {QStringLiteral("Q")}, {}, {}, QStringLiteral("Q")},
        {QStringLiteral("history delete"), {QStringLiteral("Q")}, {}, {}, QStringLiteral("Q")},
        {QStringLiteral("cloud set"),
         {QStringLiteral("URL"), QStringLiteral("USER")},
         {},
         {},
         QStringLiteral("URL USER  (the password: one line on standard input, or "
                        "VINTREL_WEBDAV_PASSWORD)")},
        {QStringLiteral("cloud status"), {}, {}, {}, {}},
        {QStringLiteral("cloud enable"), {}, {}, {}, {}},
        {QStringLiteral("cloud disable"), {}, {}, {}, {}},
        {QStringLiteral("cloud backup"), {}, {}, {}, {}},
        {QStringLiteral("cloud list"), {}, {}, {}, {}},
        {QStringLiteral("cloud restore"), {QStringLiteral("FILE")}, {}, {}, QStringLiteral("FILE")},
    };
    return specs;
}

// The second words of the commands named "group word", such as "trash list".
QStringList subcommands(const QString &group)
{
    // The trailing space keeps similar names apart: "import-markdown" is not a subcommand of
    // "import".
    const QString prefix = group + QLatin1Char(' ');
    QStringList words;
    for (const CommandSpec &spec : commands()) {
        if (spec.name.startsWith(prefix)) {
            words << spec.name.mid(prefix.size());
        }
    }
    return words;
}

// "list, restore, delete or clear"
QString choices(const QStringList &words)
{
    // A single word comes back as it is, and an empty list gives an empty text.
    return words.size() < 2 ? words.join(QString())
                            : words.mid(0, words.size() - 1).join(QStringLiteral(", ")) +
                                  QStringLiteral(" or ") + words.constLast();
}

// A last argument named "NAME..." takes one or more words.
bool takesMore(const CommandSpec &spec)
{
    // The dots are part of the argument's name in the table, so changing that name also changes
    // how many words are accepted.
    return !spec.arguments.isEmpty() && spec.arguments.constLast().endsWith(QLatin1String("..."));
}

// Matches the whole name, with both words for a grouped command; null when there is none.
const CommandSpec *findCommand(const QString &name)
{
    for (const CommandSpec &spec : commands()) {
        if (spec.name == name) {
            return &spec;
        }
    }
    return nullptr;
}

QString usageLine(const CommandSpec &spec)
{
    QString line = program + QStringLiteral(" [--data-dir DIR] ") + spec.name;
    return spec.synopsis.isEmpty() ? line : line + QLatin1Char(' ') + spec.synopsis;
}

[[noreturn]] void fail(const QString &problem)
{
    throw UsageError(problem.toStdString());
}
} // namespace

CommandLine CommandLine::parse(const QStringList &words)
{
    CommandLine line;
    WordReader reader(words);
    const CommandSpec *spec = nullptr;
    try {
        // All leading options are read before help or version takes effect, so an unknown option
        // after "--help" is still an error.
        line.takeLeadingOptions(reader);
        // Returns without a command, so a caller has to look at the help and version marks before
        // it uses the command name.
        if (line.m_help || line.m_version) {
            return line;
        }
        spec = &line.takeCommand(reader);
    } catch (const UsageError &error) {
        // No command is known yet, so the hint points to the general help. The message is read as
        // UTF-8 because toStdString() wrote it that way.
        fail(QString::fromUtf8(error.what()) + QStringLiteral("; run ") + program +
             QStringLiteral(" --help for the commands"));
    }
    // Stays outside the try block: its errors already carry the usage line of the command and
    // would otherwise get the second hint as well.
    line.takeCommandWords(*spec, reader);
    return line;
}

void CommandLine::takeCommandWords(const CommandSpec &spec, WordReader &reader)
{
    try {
        takeRest(spec, reader);
        // With "--help" or "--version" among the words the counts do not matter, so "show --help"
        // passes without a TITLE. An unknown option still fails, as it is found while reading.
        if (!m_help && !m_version) {
            check(spec);
        }
    } catch (const UsageError &error) {
        fail(QString::fromUtf8(error.what()) + QStringLiteral("; usage: ") + usageLine(spec));
    }
}

QString CommandLine::help()
{
    QString text = QStringLiteral("Usage: ") + program +
                   QStringLiteral(" [--data-dir DIR] COMMAND [ARGUMENTS] [OPTIONS]\n"
                                  "Prints JSON (project markdown prints the Markdown text); exit "
                                  "status 0 on success, 1 when refused, 2 on usage errors.\n"
                                  "--version prints the version.\n\n"
                                  "Commands:\n");
    for (const CommandSpec &spec : commands()) {
        text += QStringLiteral("  ") + usageLine(spec) + QLatin1Char('\n');
    }
    return text;
}

QString CommandLine::value(const QString &option) const
{
    const QStringList given = values(option);
    // The last one given wins. An empty result can mean that the option is absent or that its
    // value was empty.
    return given.isEmpty() ? QString() : given.constLast();
}

// Handles the option the reader has just taken. False means it is not a global one and its value
// has not been read, so the caller can go on with the same option.
bool CommandLine::takeGlobalOption(WordReader &reader)
{
    const QString &name = reader.optionName();
    const bool help = name == QLatin1String("--help") || name == QLatin1String("-h");
    if (help || name == QLatin1String("--version")) {
        if (reader.hasInlineValue()) {
            fail(name + QStringLiteral(" takes no value"));
        }
        (help ? m_help : m_version) = true;
        return true;
    }
    if (name != dataDirOption) {
        return false;
    }
    const QString directory = reader.optionValue();
    // An empty directory must be refused here, because an empty m_dataDirectory stands for "not
    // given" in the check for a second one.
    if (directory.isEmpty()) {
        fail(dataDirOption + QStringLiteral(" needs a directory"));
    }
    if (!m_dataDirectory.isEmpty()) {
        fail(dataDirOption + QStringLiteral(" given twice"));
    }
    m_dataDirectory = directory;
    return true;
}

void CommandLine::takeLeadingOptions(WordReader &reader)
{
    while (reader.atOption()) {
        reader.takeOption();
        // Options of a command are refused in this place, since no command has been read that
        // could own them.
        if (!takeGlobalOption(reader)) {
            fail(QStringLiteral("unknown option %1").arg(reader.optionName()));
        }
    }
}

const CommandSpec &CommandLine::takeCommand(WordReader &reader)
{
    if (reader.atEnd()) {
        fail(QStringLiteral("missing command"));
    }
    m_command = reader.take();
    // Not empty when the first word names a group, such as "trash"; a plain command like "add"
    // skips the block.
    const QStringList words = subcommands(m_command);
    if (!words.isEmpty()) {
        // A group such as "history" may also be a command of its own.
        const bool standsAlone = findCommand(m_command) != nullptr;
        // atOption() has to be asked first, because it may pass over a "--". For "trash --" it
        // leaves the reader at the end, which atEnd() then sees; in the other order the code would
        // take a word that is not there.
        const bool wordFollows = !reader.atOption() && !reader.atEnd();
        // A pure group takes whatever word follows, so "trash foo" fails below as an unknown
        // command. "history foo" stays the command "history", and "foo" is later refused as an
        // unexpected argument.
        if (wordFollows && (!standsAlone || words.contains(reader.peek()))) {
            m_command += QLatin1Char(' ') + reader.take();
        } else if (!standsAlone) {
            fail(QStringLiteral("missing %1 command (%2)").arg(m_command, choices(words)));
        }
    }
    const CommandSpec *spec = findCommand(m_command);
    if (!spec) {
        fail(QStringLiteral("unknown command \"%1\"").arg(m_command));
    }
    return *spec;
}

// One identifier in 4,096 begins with "--": such a word is an argument unless
// the command has an option of that name.
bool CommandLine::isIdentifier(const CommandSpec &spec, const QString &word)
{
    // The option wins over the shape, and it is compared with the whole word.
    return hasRandomIdShape(word) && !spec.option(word);
}

void CommandLine::takeRest(const CommandSpec &spec, WordReader &reader)
{
    while (!reader.atEnd()) {
        // Options and arguments may be mixed in any order until "--" ends the options. The second
        // atEnd() test is needed because atOption() may have passed over a "--" that was the last
        // word, as in "list --".
        if (reader.atOption() && !isIdentifier(spec, reader.peek())) {
            takeOption(spec, reader);
        } else if (!reader.atEnd()) {
            m_arguments.append(reader.take());
        }
    }
}

void CommandLine::takeOption(const CommandSpec &spec, WordReader &reader)
{
    reader.takeOption();
    // Global options come first, so they work after the command too, and a command option of the
    // same name would not be reached.
    if (takeGlobalOption(reader)) {
        return;
    }
    const QString &name = reader.optionName();
    const OptionSpec *option = spec.option(name);
    if (!option) {
        // One arg() call with both texts keeps a "%2" typed by the user from being replaced.
        fail(QStringLiteral("unknown option %1 for %2").arg(name, spec.name));
    }
    if (option->kind != OptionKind::repeated && has(option->name)) {
        fail(name + QStringLiteral(" given twice"));
    }
    if (option->kind == OptionKind::flag) {
        if (reader.hasInlineValue()) {
            fail(name + QStringLiteral(" takes no value"));
        }
        // The empty list under the name is what records the flag as given.
        m_options.insert(option->name, {});
        return;
    }
    // The first use creates the list, and further values of a repeated option follow in the order
    // they were typed.
    m_options[option->name].append(reader.optionValue());
}

void CommandLine::check(const CommandSpec &spec) const
{
    // The count of arguments so far is the index of the first missing one: "project rename X" has
    // one of two and reports "missing NAME".
    if (m_arguments.size() < spec.arguments.size()) {
        fail(QStringLiteral("missing ") + spec.arguments.at(m_arguments.size()));
    }
    // For "project add" two words are the minimum, an ID and one title, and more titles are
    // accepted. Elsewhere the first word too many is named.
    if (m_arguments.size() > spec.arguments.size() && !takesMore(spec)) {
        fail(QStringLiteral("unexpected argument \"%1\"")
                 .arg(m_arguments.at(spec.arguments.size())));
    }
    // Counts the options given from the exclusive group. "add" with both content options reaches 2
    // and is refused; commands with an empty group stay at 0.
    qsizetype given = 0;
    for (const QString &option : spec.exclusive) {
        given += has(option) ? 1 : 0;
    }
    if (given > 1) {
        fail(QStringLiteral("--%1 cannot be used together")
                 .arg(spec.exclusive.join(QStringLiteral(" and --"))));
    }
}
