#include "app/app_version.h"
#include "cli_commands.h"
#include "cli_output.h"
#include "command_line.h"
#include "settings/settings_store.h"
#include "storage/app_paths.h"
#include "storage/private_temp_folder.h"
#include "usage_error.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <stdexcept>

namespace {
// Arguments are taken as UTF-8, like the files the tool reads: anything else
// is refused rather than turned into replacement characters.
void checkArgumentsAreUtf8(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        [[maybe_unused]] const QString decoded = decoder(QByteArrayView(argv[i]));
        if (decoder.hasError()) {
            throw std::runtime_error(
                QStringLiteral("Argument %1 is not UTF-8 text").arg(i).toStdString());
        }
    }
}

// Without TZ, the C library looks at /etc/localtime again for every time it
// turns into local time (two per card printed); a run of this short a program
// reads the system's zone once instead.
void readLocalTimeZoneOnce()
{
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", ":/etc/localtime");
    }
}

// Settings changed by the command reach the file before success is reported.
void saveSettings()
{
    SettingsStore &settings = SettingsStore::instance();
    if (!settings.flush()) {
        throw std::runtime_error(settings.lastError().toStdString());
    }
}
} // namespace

// vintrel-cli: the application's data for scripts. Exit status 0 on success,
// 1 when the operation is refused or its input is invalid, 2 on usage errors.
int main(int argc, char *argv[])
{
    readLocalTimeZoneOnce();
    CliOutput output;
    QCoreApplication::setApplicationName(QStringLiteral("Vintrel"));
    QCoreApplication app(argc, argv);
    try {
        checkArgumentsAreUtf8(argc, argv);
        const CommandLine line = CommandLine::parse(app.arguments().mid(1));
        if (line.wantsHelp()) {
            return output.print(CommandLine::help().toUtf8().chopped(1)) ? 0 : 1;
        }
        if (line.wantsVersion()) {
            return output.print(appVersion().toUtf8()) ? 0 : 1;
        }
        if (!line.dataDirectory().isEmpty()) {
            AppPaths::setDataDirectory(line.dataDirectory());
        }
        PrivateTempFolder::removeLeftovers();
        CliCommands commands;
        const CliDocument printed = commands.run(line);
        saveSettings();
        if (!output.print(printed)) {
            throw std::runtime_error("Cannot write the result to standard output");
        }
        return 0;
    } catch (const UsageError &error) {
        CliOutput::error(QString::fromUtf8(error.what()));
        return 2;
    } catch (const std::exception &error) {
        CliOutput::error(QString::fromUtf8(error.what()));
        return 1;
    }
}
