#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// The Apache WebDAV server of webdav_test_server.sh, on a free port of
// 127.0.0.1 under a temporary folder, for one test program. Folders (URL path
// → data folder): "dav" (Basic), "dav-digest" (Digest), "dav-move500",
// "dav-propfind500", "dav-garbage" (Basic, with the fault their name says).
// Account "test", password "secret", unless others are given.
class WebdavTestServer {
public:
    static inline const QString account = QStringLiteral("test");
    static inline const QString password = QStringLiteral("secret");

    explicit WebdavTestServer(const QString &serverAccount = account,
                              const QString &serverPassword = password);
    ~WebdavTestServer();

    // Starts the server (again, on the same port, after a kill); false with
    // error() telling why.
    bool start();
    void stop();
    // Kills the server at once (SIGKILL), as a crash or a power cut would.
    void kill();
    // Freezes and thaws the server: connections are accepted, nothing is answered.
    void pause();
    void resume();

    QString error() const { return m_error; }
    // "http://127.0.0.1:PORT/<folder>/"
    QUrl url(const QString &folder) const;
    // The folder on disk behind the URL path.
    QString dataPath(const QString &folder) const;
    // The requests the server has logged so far, one line each.
    QStringList accessLog() const;

private:
    QList<qint64> processes() const;
    void signalAll(int signal);
    bool runScript(const QStringList &arguments);

    QTemporaryDir m_folder;
    QString m_account;
    QString m_password;
    QString m_root;
    quint16 m_port = 0;
    QString m_error;
};
