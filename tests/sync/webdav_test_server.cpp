/*
 * Runs a web server for tests by two routes: a script starts and stops it, while signals kill,
 * freeze and thaw its processes directly. Both work on the root folder whose path the constructor
 * sets. The port is picked at the first start and then kept; while it is 0, stopping does nothing.
 */
#include "webdav_test_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <csignal>

namespace {
quint16 freePort()
{
    // Port 0 lets the system choose a port; the probe gives it up on return, so the server can
    // bind it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString dataFolderOf(const QString &folder)
{
    if (folder == QLatin1String("dav")) {
        return QStringLiteral("basic");
    }
    if (folder == QLatin1String("dav-digest")) {
        return QStringLiteral("digest");
    }
    // Drops the four characters of "dav-": "dav-move500" is served from "move500".
    return folder.mid(QStringLiteral("dav-").size());
}
} // namespace

WebdavTestServer::WebdavTestServer(const QString &serverAccount, const QString &serverPassword)
    : m_account(serverAccount), m_password(serverPassword)
{
    // The server's own user (www-data when the tests run as root) must reach it.
    QFile::setPermissions(m_folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther);
    m_root = QDir(m_folder.path()).filePath(QStringLiteral("server"));
}

WebdavTestServer::~WebdavTestServer()
{
    // Runs before the members are destroyed, while the temporary folder with the server's files
    // still exists.
    stop();
}

bool WebdavTestServer::start()
{
    if (m_port == 0) {
        m_port = freePort();
    }
    return runScript({QStringLiteral("start"), m_root, QString::number(m_port)});
}

void WebdavTestServer::stop()
{
    if (m_port != 0) {
        runScript({QStringLiteral("stop"), m_root});
    }
}

void WebdavTestServer::kill()
{
    // The signals come first because the process list is read from the pid file removed next. Once
    // that is gone, further signals reach nobody until a new start.
    signalAll(SIGKILL);
    QFile::remove(QDir(m_root).filePath(QStringLiteral("run/httpd.pid")));
}

void WebdavTestServer::pause()
{
    signalAll(SIGSTOP);
}

void WebdavTestServer::resume()
{
    signalAll(SIGCONT);
}

QUrl WebdavTestServer::url(const QString &folder) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2/").arg(m_port).arg(folder));
}

QString WebdavTestServer::dataPath(const QString &folder) const
{
    return QDir(m_root).filePath(QStringLiteral("data/") + dataFolderOf(folder));
}

QStringList WebdavTestServer::accessLog() const
{
    QFile log(QDir(m_root).filePath(QStringLiteral("logs/access.log")));
    if (!log.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The server's main process and its children.
QList<qint64> WebdavTestServer::processes() const
{
    QFile pidFile(QDir(m_root).filePath(QStringLiteral("run/httpd.pid")));
    if (!pidFile.open(QIODevice::ReadOnly)) {
        return {};
    }
    const qint64 main = pidFile.readAll().trimmed().toLongLong();
    QList<qint64> all{main};
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        // Directories that are no process, such as "sys", have no stat file, and a process may end
        // during the loop.
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // "pid (name) state ppid ..."
        const QList<QByteArray> fields = stat.readAll().split(')').value(1).split(' ');
        // The text after ")" begins with a space, so field 0 is empty: " S 7 ..." gives "", "S",
        // "7", and the parent is field 2. Cutting at ")" first keeps spaces in the name from
        // shifting the fields.
        if (fields.value(2).toLongLong() == main) {
            all << entry.toLongLong();
        }
    }
    return all;
}

void WebdavTestServer::signalAll(int signal)
{
    // The list is complete before the first signal, so children that get a new parent when the
    // main process dies are still reached.
    for (qint64 pid : processes()) {
        ::kill(pid_t(pid), signal);
    }
}

bool WebdavTestServer::runScript(const QStringList &arguments)
{
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WEBDAV_USER"), m_account);
    environment.insert(QStringLiteral("WEBDAV_PASSWORD"), m_password);
    script.setProcessEnvironment(environment);
    script.start(QStringLiteral(VINTREL_WEBDAV_SERVER_SCRIPT), arguments);
    // A script that cannot be started or exceeds 30 s counts as failed too, and its error output,
    // possibly empty, becomes error().
    if (!script.waitForFinished(30000) || script.exitCode() != 0) {
        m_error = QString::fromUtf8(script.readAllStandardError());
        return false;
    }
    return true;
}
