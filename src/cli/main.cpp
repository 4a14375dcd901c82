#include "cli_commands.h"
#include "cli_output.h"
#include "command_line.h"
#include "storage/app_paths.h"
#include "usage_error.h"

#include <QCoreApplication>

// vintrel-cli: the application's data for scripts. Exit status 0 on success,
// 1 when the operation is refused or its input is invalid, 2 on usage errors.
int main(int argc, char *argv[])
{
    CliOutput output;
    QCoreApplication::setApplicationName(QStringLiteral("Vintrel"));
    QCoreApplication app(argc, argv);
    try {
        const CommandLine line = CommandLine::parse(app.arguments().mid(1));
        if (line.wantsHelp()) {
            output.print(CommandLine::help().toUtf8().chopped(1));
            return 0;
        }
        if (!line.dataDirectory().isEmpty()) {
            AppPaths::setDataDirectory(line.dataDirectory());
        }
        CliCommands commands;
        output.print(commands.run(line));
        return 0;
    } catch (const UsageError &error) {
        CliOutput::error(QString::fromUtf8(error.what()));
        return 2;
    } catch (const std::exception &error) {
        CliOutput::error(QString::fromUtf8(error.what()));
        return 1;
    }
}
