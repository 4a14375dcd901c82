/*
 * Pings folders of a live local server and judges the outcome twice: by the response handed to the
 * callback and by the server's access log. One server, started before the first test and stopped
 * after the last, serves all rows, so its log keeps growing. The redirect test therefore notes the
 * log's length before a ping and searches only the lines added since.
 */
#include "sync/webdav_client.h"
#include "webdav_test_server.h"

#include <QtTest>
#include <algorithm>
#include <optional>

// The WebDAV client against the real server, whose account and password
// reach beyond ASCII and Latin-1: what the client sends, and to whom.
class TestWebdavClient : public QObject {
    Q_OBJECT

private:
    const QString m_account = QStringLiteral("jürgen");
    const QString m_password = QStringLiteral("pässwörd€ 密码");
    WebdavTestServer m_server{m_account, m_password};

    WebdavResponse ping(const QString &folder)
    {
        WebdavClient client(m_server.url(folder), m_account, m_password);
        client.setTimeout(5000);
        std::optional<WebdavResponse> answer;
        client.ping([&answer](const WebdavResponse &response) { answer = response; });
        // The wait runs the event loop that the request needs, and at 10 s it outlasts the
        // client's own 5 s timeout, so a timed-out request can still report itself. With no answer
        // at all, an empty response is returned.
        if (!QTest::qWaitFor([&] { return answer.has_value(); }, 10000)) {
            return {};
        }
        return *answer;
    }

    // Whether a request logged after the first ones, to the server under the
    // host name, carried an account.
    bool credentialsSentTo(const QString &host, qsizetype firstRequests) const
    {
        const QStringList requests = m_server.accessLog().mid(firstRequests);
        // The space before "host=" makes the whole value match, not just its end. The second field
        // is the account, "-" when the request carried none.
        return std::any_of(requests.begin(), requests.end(), [&host](const QString &line) {
            // "client account "request" status ... host=HOST"
            return line.endsWith(QStringLiteral(" host=") + host) &&
                   line.section(QLatin1Char(' '), 1, 1) != QLatin1String("-");
        });
    }

    QString otherOrigin() const
    {
        return QStringLiteral("localhost:%1").arg(m_server.url(QStringLiteral("dav")).port());
    }

private slots:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void cleanupTestCase() { m_server.stop(); }

    void credentialsGoAsUtf8_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("basic") << "dav";
        QTest::newRow("digest") << "dav-digest";
    }

    void credentialsGoAsUtf8()
    {
        QFETCH(QString, folder);
        const WebdavResponse answer = ping(folder);
        QVERIFY2(answer.is(200), qPrintable(answer.describe()));
    }

    void redirectsStayOnTheFolderOrigin_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("followed");
        QTest::newRow("307 to another host name") << "dav-away307" << false;
        QTest::newRow("302 to another host name") << "dav-away302" << false;
        QTest::newRow("307 on the same origin") << "dav-here307" << true;
    }

    void redirectsStayOnTheFolderOrigin()
    {
        QFETCH(QString, folder);
        QFETCH(bool, followed);
        const qsizetype earlierRequests = m_server.accessLog().size();
        const WebdavResponse answer = ping(folder);
        QVERIFY(!credentialsSentTo(otherOrigin(), earlierRequests));
        QCOMPARE(answer.is(200), followed);
        if (!followed) {
            QVERIFY2(answer.describe().contains(otherOrigin()), qPrintable(answer.describe()));
        }
    }
};

QTEST_GUILESS_MAIN(TestWebdavClient)
#include "test_webdav_client.moc"
