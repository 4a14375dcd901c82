#pragma once

#include "cli_document.h"
#include "sync/sync_outcome.h"

#include <QByteArray>
#include <QHash>
#include <functional>
#include <memory>

class CommandLine;
class SyncService;

// The cloud commands of vintrel-cli: the same cloud backup as the
// application's, waited for. The password comes from the environment
// variable VINTREL_WEBDAV_PASSWORD when it is set, else from the keychain
// ("cloud set" reads it from standard input). It is never printed.
class CliCloudCommands {
public:
    static inline const char *passwordVariable = "VINTREL_WEBDAV_PASSWORD";

    CliCloudCommands();
    ~CliCloudCommands();

    static bool handles(const QString &command);
    CliDocument run(const CommandLine &line);
    // After a command that changed data: uploads when cloud backup is on.
    // A failed upload is told on standard error; the change itself stands.
    void backupAfter(const QString &command);

private:
    using Command = CliDocument (CliCloudCommands::*)(const CommandLine &);
    static const QHash<QString, Command> &commands();

    CliDocument set(const CommandLine &line);
    CliDocument status(const CommandLine &line);
    CliDocument enable(const CommandLine &line);
    CliDocument disable(const CommandLine &line);
    CliDocument backup(const CommandLine &line);
    CliDocument list(const CommandLine &line);
    CliDocument restore(const CommandLine &line);

    SyncService &service();
    // The stored password is missing and none is given: says how to give one.
    void requirePassword();
    // Once a run: an earlier version's password no keychain could take is
    // still in the settings file.
    void tellOfPasswordInSettingsFile();
    QByteArray statusDocument();

    std::unique_ptr<SyncService> m_service;
    bool m_toldOfPasswordInSettingsFile = false;
};
