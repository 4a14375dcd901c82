#pragma once

#include "cli/cli_runner.h"
#include "webdav_test_server.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// vintrel-cli's cloud commands on a case folder of their own, against the
// test server.
class CliCloudFixture {
public:
    explicit CliCloudFixture(WebdavTestServer &server) : m_server(server) {}

    CliRunner &cli() { return m_cli; }

    // Runs vintrel-cli on the case's data with the environment's additions.
    Result run(const QStringList &args, const QByteArray &input = {},
               const QHash<QString, QString> &environment = {})
    {
        Result result =
            m_cli.execute(QStringList{QStringLiteral("--data-dir"), m_cli.dataDirectory()} + args,
                          input, environment);
        m_printed += result.out + result.err;
        return result;
    }

    // Everything the runs have printed so far, on either stream.
    QByteArray printed() const { return m_printed; }

    QByteArray settingsFile() const
    {
        QFile file(QDir(m_cli.dataDirectory()).filePath(QStringLiteral("settings.json")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString remoteFolder() const
    {
        return QDir(m_server.dataPath(QStringLiteral("dav"))).filePath(QStringLiteral("vintrel"));
    }

    QString url() const { return m_server.url(QStringLiteral("dav")).toString(); }

    static QJsonValue json(const Result &result)
    {
        const QJsonDocument document = QJsonDocument::fromJson(result.out);
        return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    }

private:
    WebdavTestServer &m_server;
    CliRunner m_cli;
    QByteArray m_printed;
};
