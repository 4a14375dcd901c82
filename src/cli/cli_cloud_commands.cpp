/*
 * Runs the "cloud" commands by looking the name up in a table of member functions and turning the
 * result into a JSON document. The sync service works through callbacks, so each network operation
 * goes through SyncWait, which hands it a done callback and gives back the outcome. The commands
 * share one service, made at first use. Backup, list and restore call requirePassword before they
 * start; a failure is thrown as an exception, except in backupAfter, which only prints it because
 * the user's own command has already succeeded.
 */
#include "cli_cloud_commands.h"

#include "changing_commands.h"
#include "cli_json.h"
#include "cli_output.h"
#include "command_line.h"
#include "settings/settings_store.h"
#include "storage/app_paths.h"
#include "storage/my_database.h"
#include "storage/sqlite_statement.h"
#include "sync/backup_file_names.h"
#include "sync/sync_exceptions.h"
#include "sync/sync_service.h"
#include "sync/sync_wait.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <stdexcept>

namespace {
const QString cloudPrefix = QStringLiteral("cloud ");
const QString backupFailed = QStringLiteral("Cloud backup failed: ");

// The message travels as UTF-8 in the exception; backupAfter decodes it the same way.
[[noreturn]] void refuse(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// One line of standard input without its line end.
QString passwordFromInput()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        refuse(QStringLiteral("Cannot read the password from standard input"));
    }
    QByteArray line = input.readLine();
    // "abc\r\n" loses both end characters, so input with Windows line ends gives the same
    // password.
    while (line.endsWith('\n') || line.endsWith('\r')) {
        line.chop(1);
    }
    // An empty line and the end of the input look alike here; both are refused.
    if (line.isEmpty()) {
        refuse(QStringLiteral("No password on standard input"));
    }
    return QString::fromUtf8(line);
}

// An invalid time becomes JSON null, not an empty string.
QJsonValue isoUtc(const QDateTime &time)
{
    return time.isValid() ? QJsonValue(time.toUTC().toString(Qt::ISODate)) : QJsonValue();
}

// The server's time comes first, then the one in the file name; with neither, the result is null.
QJsonValue timeOf(const WebdavEntry &entry)
{
    if (entry.lastModified.isValid()) {
        return isoUtc(entry.lastModified);
    }
    return isoUtc(BackupFileNames::extractDatetimeFromFilename(entry.name).value_or(QDateTime()));
}

qint64 cardCount()
{
    qint64 count = 0;
    MyDatabase::instance().query(QStringLiteral("SELECT count(*) FROM kelo_card_rows"), {},
                                 [&](const SqliteStatement &row) { count = row.integer(0); });
    return count;
}
} // namespace

// Defined here, where SyncService is a complete type: the header only declares it, and the
// unique_ptr needs the whole type to delete it.
CliCloudCommands::CliCloudCommands() = default;
CliCloudCommands::~CliCloudCommands() = default;

// The prefix ends in a space, so a bare "cloud" is not handled.
bool CliCloudCommands::handles(const QString &command)
{
    return command.startsWith(cloudPrefix);
}

const QHash<QString, CliCloudCommands::Command> &CliCloudCommands::commands()
{
    static const QHash<QString, Command> table = {
        {QStringLiteral("cloud set"), &CliCloudCommands::set},
        {QStringLiteral("cloud status"), &CliCloudCommands::status},
        {QStringLiteral("cloud enable"), &CliCloudCommands::enable},
        {QStringLiteral("cloud disable"), &CliCloudCommands::disable},
        {QStringLiteral("cloud backup"), &CliCloudCommands::backup},
        {QStringLiteral("cloud list"), &CliCloudCommands::list},
        {QStringLiteral("cloud restore"), &CliCloudCommands::restore},
    };
    return table;
}

CliDocument CliCloudCommands::run(const CommandLine &line)
{
    // The command must be in the table: for an unknown name value() gives a null member pointer,
    // which must not be called.
    return (this->*commands().value(line.command()))(line);
}

void CliCloudCommands::backupAfter(const QString &command)
{
    // The command is tested first, so one that changes nothing does not create the service here.
    if (!ChangingCommands::changesData(command) || !service().isSyncEnable()) {
        return;
    }
    try {
        // The refusal is caught and printed, so a missing password does not make the finished
        // change look failed.
        requirePassword();
    } catch (const std::exception &error) {
        CliOutput::error(backupFailed + QString::fromUtf8(error.what()));
        return;
    }
    const SyncOutcome outcome =
        SyncWait::outcomeOf([this](auto done) { service().backupNow(done); });
    if (!outcome.ok) {
        CliOutput::error(backupFailed + outcome.error);
    }
}

CliDocument CliCloudCommands::set(const CommandLine &line)
{
    WebdavSyncConfig config;
    config.webdavHost = line.argument(0);
    config.webdavAccount = line.argument(1);
    // A variable that is set but empty counts as given too; standard input is then left unread.
    const bool given = qEnvironmentVariableIsSet(passwordVariable);
    config.webdavPassword = given ? qEnvironmentVariable(passwordVariable) : passwordFromInput();
    // Holds the error of the test across the wait, so that it can be rethrown with its own type.
    // The callbacks refer to it and to config, which works because this function does not return
    // before the wait ends.
    std::exception_ptr failure;
    SyncWait::outcomeOf([this, &config, &failure](auto done) {
        service().saveConfigAndTest(config, [&failure, done](std::exception_ptr error) {
            failure = error;
            done(SyncOutcome());
        });
    });
    if (failure) {
        std::rethrow_exception(failure);
    }
    // A password from the variable needs no such warning, as the user supplies it to each run
    // anyway.
    if (!given && service().passwordKeptForSessionOnly()) {
        CliOutput::error(QStringLiteral("No keychain is available: the password was not stored; "
                                        "set %1 for the next commands")
                             .arg(QString::fromLatin1(passwordVariable)));
    }
    return statusDocument();
}

CliDocument CliCloudCommands::status(const CommandLine &)
{
    SyncService &sync = service();
    // The service is only initialised while cloud backup is on; when it is off, the document is
    // made from the stored values without that wait.
    if (sync.isSyncEnable()) {
        SyncWait::outcomeOf([&sync](auto done) { sync.init([done] { done(SyncOutcome()); }); });
    }
    return statusDocument();
}

CliDocument CliCloudCommands::enable(const CommandLine &)
{
    // No password is asked for here; that is left to the commands that use it.
    service().setSyncEnable(true);
    return CliJson::object({{QStringLiteral("enabled"), true}});
}

CliDocument CliCloudCommands::disable(const CommandLine &)
{
    service().setSyncEnable(false);
    return CliJson::object({{QStringLiteral("enabled"), false}});
}

CliDocument CliCloudCommands::backup(const CommandLine &)
{
    requirePassword();
    const SyncOutcome outcome =
        SyncWait::outcomeOf([this](auto done) { service().backupNow(done); });
    // Unlike in backupAfter, the upload is the command itself, so its failure fails the command.
    if (!outcome.ok) {
        refuse(backupFailed + outcome.error);
    }
    return CliJson::object(
        {{QStringLiteral("file"), outcome.file}, {QStringLiteral("kept"), outcome.kept}});
}

CliDocument CliCloudCommands::list(const CommandLine &)
{
    requirePassword();
    const SyncOutcome outcome =
        SyncWait::outcomeOf([this](auto done) { service().listBackupFiles(done); });
    if (!outcome.ok) {
        refuse(QStringLiteral("Failed to connect cloud backup service: ") + outcome.error);
    }
    QJsonArray files;
    for (const WebdavEntry &entry : outcome.files) {
        files.append(QJsonObject{{QStringLiteral("file"), entry.name},
                                 {QStringLiteral("time"), timeOf(entry)}});
    }
    return QJsonDocument(files).toJson(QJsonDocument::Compact);
}

CliDocument CliCloudCommands::restore(const CommandLine &line)
{
    requirePassword();
    const QString file = line.argument(0);
    const SyncOutcome outcome =
        SyncWait::outcomeOf([this, &file](auto done) { service().restoreBackupFile(file, done); });
    if (!outcome.ok) {
        // A message in the outcome is shown as it stands; only a bare error gets the prefix.
        refuse(outcome.message.isEmpty() ? backupFailed + outcome.error : outcome.message);
    }
    // Counted after the restore, so the number is that of the restored data.
    return CliJson::object({{QStringLiteral("cards"), cardCount()}});
}

SyncService &CliCloudCommands::service()
{
    if (!m_service) {
        m_service = std::make_unique<SyncService>(
            SettingsStore::instance(), QStringLiteral("webdav:") + AppPaths::dataDirectory());
        // The override is set as the service is made, before any command can use it, so a password
        // from the environment holds for the whole run.
        if (qEnvironmentVariableIsSet(passwordVariable)) {
            m_service->setPasswordOverride(qEnvironmentVariable(passwordVariable));
        }
    }
    return *m_service;
}

// Refuses only a configuration whose password is empty. When nothing is configured at all it lets
// the command go on.
void CliCloudCommands::requirePassword()
{
    // With the variable set, neither the stored password nor the settings file matters, so the
    // warning below is skipped too.
    if (qEnvironmentVariableIsSet(passwordVariable)) {
        return;
    }
    const std::optional<WebdavSyncConfig> config = service().loadConfig();
    if (config && config->webdavPassword.isEmpty()) {
        refuse(QStringLiteral("No WebDAV password is stored (no keychain answered); set %1")
                   .arg(QString::fromLatin1(passwordVariable)));
    }
    tellOfPasswordInSettingsFile();
}

void CliCloudCommands::tellOfPasswordInSettingsFile()
{
    if (m_toldOfPasswordInSettingsFile || !service().passwordLeftInSettingsFile()) {
        return;
    }
    // Set only once the warning is printed: the status document and requirePassword can both come
    // here in one run, and the second stays silent.
    m_toldOfPasswordInSettingsFile = true;
    CliOutput::error(QStringLiteral("No keychain is available: the WebDAV password stays in the "
                                    "settings file, unprotected, until a keychain takes it"));
}

QByteArray CliCloudCommands::statusDocument()
{
    SyncService &sync = service();
    const std::optional<WebdavSyncConfig> config = sync.loadConfig();
    tellOfPasswordInSettingsFile();
    // Milliseconds since the epoch, with 0 printed as null: 1700000000000 becomes
    // "2023-11-14T22:13:20Z".
    const qint64 latest = sync.latestSyncUnixTimestamp();
    return CliJson::object({
        {QStringLiteral("enabled"), sync.isSyncEnable()},
        {QStringLiteral("url"), config ? config->webdavHost : QString()},
        {QStringLiteral("user"), config ? config->webdavAccount : QString()},
        {QStringLiteral("status"), SyncStatusNames::name(sync.getSyncStatus())},
        {QStringLiteral("latestUpload"),
         latest == 0 ? QJsonValue() : isoUtc(QDateTime::fromMSecsSinceEpoch(latest))},
    });
}
