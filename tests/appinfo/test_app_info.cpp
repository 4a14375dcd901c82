/*
 * Covers the app information from its JSON form to its loading once per run. AppInfo is checked
 * alone first, as JSON and as a group link. MiscApi then fetches it from a small local HTTP
 * server, which lets a test choose the answer, its delay or silence and count the requests;
 * whatever goes wrong must end in the fallback info. Finally AppInfoService is checked for sharing
 * one fetch among its callers. No test needs an outside server.
 */
#include "appinfo/app_info.h"
#include "appinfo/app_info_service.h"
#include "appinfo/misc_api.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

namespace {
// An HTTP server on 127.0.0.1 that answers every request with the same
// response, or never answers when it has none; it counts the requests.
class OneAnswerServer : public QObject {
public:
    // No value means silence with the connection left open; an empty value means closing the
    // connection without sending a byte. The delay counts from the arrival of the request.
    explicit OneAnswerServer(std::optional<QByteArray> response, int delayMs = 0)
        : m_response(std::move(response)), m_delayMs(delayMs)
    {
        connect(&m_server, &QTcpServer::newConnection, this, &OneAnswerServer::accept);
        // No port is given, so the system picks a free one, and address() reads it back.
        m_server.listen(QHostAddress::LocalHost);
    }

    QUrl address() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
    }
    int requests() const { return m_requests; }
    QByteArray lastRequestLine() const { return m_lastRequestLine; }

private:
    void accept()
    {
        // One signal can stand for several waiting connections, so all of them are taken.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const QByteArray request = socket->readAll();
                // The blank line ends the head of an HTTP request; a read without it is not
                // counted.
                if (!request.contains("\r\n\r\n")) {
                    return;
                }
                ++m_requests;
                m_lastRequestLine = request.left(request.indexOf("\r\n"));
                if (m_response) {
                    // With the socket as its context the timer is dropped when the socket is
                    // deleted, so a late answer is not written to a dead connection.
                    QTimer::singleShot(m_delayMs, socket, [this, socket] {
                        socket->write(*m_response);
                        socket->disconnectFromHost();
                    });
                }
            });
        }
    }

    QTcpServer m_server;
    std::optional<QByteArray> m_response;
    int m_delayMs;
    int m_requests = 0;
    QByteArray m_lastRequestLine;
};

// The length is taken from the body itself, so even the cut-off JSON arrives as a complete HTTP
// answer and only its parsing fails.
QByteArray response(const QByteArray &status, const QByteArray &body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The values differ from those in the served answers, so a result shows which of the two it came
// from. The download address and both group keys stay empty.
AppInfo fallback()
{
    AppInfo info;
    info.appVersion = QStringLiteral("1.0.0");
    info.qqGroupNumber = QStringLiteral("100200300");
    info.userGuideZh = QStringLiteral("https://guide.example/zh");
    info.userGuideEn = QStringLiteral("https://guide.example/en");
    return info;
}

// The first number limits connecting and the second the transfer, in milliseconds; the silent
// server is therefore given up after about 300 ms, well inside the 5 seconds of fetch.
constexpr RequestTimeouts shortTimeouts{1000, 300};

// The info getAppInfo hands over, once it has; none after 5 seconds (an
// answer after that still has a place to go).
std::optional<AppInfo> fetch(MiscApi &api)
{
    const auto result = std::make_shared<std::optional<AppInfo>>();
    api.getAppInfo([result](const AppInfo &info) { *result = info; });
    [[maybe_unused]] const bool done =
        QTest::qWaitFor([&result] { return result->has_value(); }, 5000);
    return *result;
}
} // namespace

// Needed to use these types as columns of the test tables.
Q_DECLARE_METATYPE(AppInfo)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class TestAppInfo : public QObject {
    Q_OBJECT

private slots:
    void fromJson_data();
    void fromJson();
    void toJsonLeavesOutWechat();
    void qqGroupUri_data();
    void qqGroupUri();
    void fetchedFromServer_data();
    void fetchedFromServer();
    void slowAnswerWithinTransferTimeOut();
    void addressesWithoutRequest_data();
    void addressesWithoutRequest();
    void loadedOncePerRun_data();
    void loadedOncePerRun();
};

void TestAppInfo::fromJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<AppInfo>("expected");

    AppInfo all;
    all.appVersion = QStringLiteral("2.1.0");
    all.apkDownloadUrl = QStringLiteral("https://dl.example/v.apk");
    all.wechat = QStringLiteral("maker");
    all.qqGroupNumber = QStringLiteral("123456");
    all.qqGroupAndroidKey = QStringLiteral("ak");
    all.qqGroupIosKey = QStringLiteral("ik");
    all.userGuideZh = QStringLiteral("https://g.example/zh");
    all.userGuideEn = QStringLiteral("https://g.example/en");
    // toJson leaves out wechat, so the key is put in behind the opening brace. The object is flat
    // and its values contain no brace, so the replacement happens once.
    QTest::newRow("every key")
        << QJsonDocument(all.toJson()).toJson().replace("{", "{\"wechat\": \"maker\",") << all;
    AppInfo guides;
    guides.userGuideEn = QStringLiteral("https://g.example/en");
    // The unknown key is ignored, and each field without a key stays empty.
    QTest::newRow("missing keys stay empty")
        << QByteArray(R"({"user_guide_en": "https://g.example/en", "unknown": 1})") << guides;
    AppInfo number;
    number.qqGroupNumber = QStringLiteral("987654321");
    // A whole number becomes its digits as text, so 987654321 equals the string form.
    QTest::newRow("a group number written as a number")
        << QByteArray(R"({"qq_group_number": 987654321})") << number;
    // A fraction, null, a list, an object and a boolean are not converted to text; the result
    // equals an AppInfo with nothing set.
    QTest::newRow("values of other kinds are empty")
        << QByteArray(R"({"qq_group_number": 1.5, "app_version": null, "wechat": ["x"],)"
                      R"( "user_guide_zh": {"a": 1}, "qq_group_ios_key": true})")
        << AppInfo();
}

void TestAppInfo::fromJson()
{
    QFETCH(QByteArray, json);
    QFETCH(AppInfo, expected);
    const QJsonDocument document = QJsonDocument::fromJson(json);
    QVERIFY(document.isObject());
    QCOMPARE(AppInfo::fromJson(document.object()), expected);
}

void TestAppInfo::toJsonLeavesOutWechat()
{
    AppInfo info = fallback();
    info.wechat = QStringLiteral("maker");
    const QJsonObject json = info.toJson();
    QVERIFY(!json.contains(QLatin1String("wechat")));
    // All fields but wechat are written, even the three that are empty in the fallback.
    QCOMPARE(json.size(), 7);
    // The way back cannot restore wechat, so it is cleared before the comparison.
    info.wechat.clear();
    QCOMPARE(AppInfo::fromJson(json), info);
}

void TestAppInfo::qqGroupUri_data()
{
    QTest::addColumn<bool>("android");
    QTest::addColumn<QString>("expected");

    // The page address is percent-encoded as one value: its "&" becomes %26, so that p and k do
    // not turn into parameters of the outer link, and the "+" in the key becomes %2B, so that it
    // is not read as a space.
    QTest::newRow("android: the QR page inside the link")
        << true
        << "mqqopensdkapi://bizagent/qm/qr?url=https%3A%2F%2Fqm.qq.com%2Fcgi-bin%2Fqm%2Fqr%3Ffrom%"
           "3Dapp%26p%3Dandroid%26k%3Dak%2B1";
    // Here the link carries the group number as uin and the iOS key; the page address passed in is
    // not used.
    QTest::newRow("elsewhere: the group's card")
        << false
        << "mqqapi://card/show_pslcard?src_type=internal&version=1&uin=100200300&key=ik&card_type="
           "group&source=external&jump_from=webapi";
}

void TestAppInfo::qqGroupUri()
{
    QFETCH(bool, android);
    AppInfo info = fallback();
    info.qqGroupAndroidKey = QStringLiteral("ak+1");
    info.qqGroupIosKey = QStringLiteral("ik");
    const QUrl uri =
        info.qqGroupUri(android, QUrl(QStringLiteral("https://qm.qq.com/cgi-bin/qm/qr")));
    // The fully encoded form keeps the escapes visible, which are the point of the first row.
    QTEST(uri.toString(QUrl::FullyEncoded), "expected");
}

void TestAppInfo::fetchedFromServer_data()
{
    QTest::addColumn<std::optional<QByteArray>>("answer");
    QTest::addColumn<AppInfo>("expected");
    QTest::addColumn<int>("requests");

    AppInfo served;
    served.appVersion = QStringLiteral("3.0.0");
    served.userGuideZh = QStringLiteral("https://served.example/zh");
    // The fallback does not fill gaps: a readable object replaces it as a whole, and missing keys
    // end up empty.
    QTest::newRow("good JSON, missing keys empty")
        << std::optional(
               response("200 OK", QJsonDocument(QJsonObject{
                                                    {"app_version", "3.0.0"},
                                                    {"user_guide_zh", "https://served.example/zh"},
                                                })
                                      .toJson()))
        << served << 1;
    // An empty object is still a valid answer, so the result is an empty info and not the
    // fallback.
    QTest::newRow("empty object") << std::optional(response("200 OK", "{}")) << AppInfo() << 1;
    QTest::newRow("garbage") << std::optional(response("200 OK", "<html>oops</html>")) << fallback()
                             << 1;
    QTest::newRow("JSON that is no object")
        << std::optional(response("200 OK", R"(["app_version"])")) << fallback() << 1;
    QTest::newRow("cut-off JSON") << std::optional(response("200 OK", R"({"app_version": "3)"))
                                  << fallback() << 1;
    // The body would parse well; the status alone leads to the fallback.
    QTest::newRow("404") << std::optional(response("404 Not Found", R"({"app_version": "3"})"))
                         << fallback() << 1;
    QTest::newRow("server error") << std::optional(response("500 Internal Server Error", "{}"))
                                  << fallback() << 1;
    // The server keeps the connection open and silent, so the transfer limit has to end the wait.
    QTest::newRow("no answer: time-out") << std::optional<QByteArray>() << fallback() << 1;
    // Qt sends a GET again, once, when the connection closes before an answer.
    QTest::newRow("connection closed without an answer")
        << std::optional(QByteArray()) << fallback() << 2;
}

void TestAppInfo::fetchedFromServer()
{
    QFETCH(std::optional<QByteArray>, answer);
    OneAnswerServer server(answer);
    MiscApi api(server.address(), fallback(), shortTimeouts);

    QTEST(fetch(api).value_or(AppInfo()), "expected");
    QTEST(server.requests(), "requests");
    // The server address has no path; the fixed one is appended by MiscApi.
    QCOMPARE(server.lastRequestLine(), QByteArray("GET /vintrel/config.json HTTP/1.1"));
}

// The connect time-out ends once the request is sent: a server that takes
// longer than it to answer is still heard.
void TestAppInfo::slowAnswerWithinTransferTimeOut()
{
    // The 600 ms delay lies between the connect limit of 200 ms and the transfer limit of 3000 ms,
    // so it would fail if the first still applied while waiting for the answer.
    OneAnswerServer server(response("200 OK", R"({"app_version": "3.0.0"})"), 600);
    MiscApi api(server.address(), fallback(), RequestTimeouts{200, 3000});
    QCOMPARE(fetch(api).value_or(AppInfo()).appVersion, QStringLiteral("3.0.0"));
}

void TestAppInfo::addressesWithoutRequest_data()
{
    QTest::addColumn<QString>("server");
    // Empty stands for an address that must not be asked.
    QTest::addColumn<QString>("infoAddress");

    QTest::newRow("none") << QString() << QString();
    QTest::newRow("plain HTTP elsewhere") << "http://example.org" << QString();
    QTest::newRow("another scheme") << "ftp://example.org" << QString();
    QTest::newRow("no host") << "https://" << QString();
    QTest::newRow("HTTPS") << "https://example.org"
                           << "https://example.org/vintrel/config.json";
    // The folder is kept, and its closing slash is not doubled.
    QTest::newRow("HTTPS with a folder and a slash")
        << "https://example.org/static/"
        << "https://example.org/static/vintrel/config.json";
    QTest::newRow("HTTP on this machine") << "http://localhost:8080"
                                          << "http://localhost:8080/vintrel/config.json";
}

// Only HTTPS addresses are asked (and plain HTTP on this machine, for tests and
// development); any other address gives the fallback at once.
void TestAppInfo::addressesWithoutRequest()
{
    QFETCH(QString, server);
    QFETCH(QString, infoAddress);
    QCOMPARE(MiscApi::infoAddress(QUrl(server)).toString(), infoAddress);
    // Accepted addresses end here, so the test sends nothing to the hosts in the table.
    if (!infoAddress.isEmpty()) {
        return;
    }
    MiscApi api(QUrl(server), fallback(), shortTimeouts);
    std::optional<AppInfo> result;
    api.getAppInfo([&result](const AppInfo &info) { result = info; });
    // No event loop runs between the call and this check, so the callback must have been called
    // before getAppInfo returned.
    QCOMPARE(result, std::optional(fallback()));
}

void TestAppInfo::loadedOncePerRun_data()
{
    QTest::addColumn<std::optional<QByteArray>>("answer");
    QTest::addColumn<AppInfo>("expected");

    AppInfo served;
    served.appVersion = QStringLiteral("3.0.0");
    QTest::newRow("loaded") << std::optional(response("200 OK", R"({"app_version": "3.0.0"})"))
                            << served;
    QTest::newRow("failed: the fallback is kept")
        << std::optional(response("404 Not Found", "")) << fallback();
}

// Two askers during the load share one request; later askers get the kept
// result at once, even after a failure.
void TestAppInfo::loadedOncePerRun()
{
    QFETCH(std::optional<QByteArray>, answer);
    QFETCH(AppInfo, expected);
    OneAnswerServer server(answer);
    AppInfoService service(std::make_unique<MiscApi>(server.address(), fallback(), shortTimeouts));
    // Lists instead of single values, so that a callback called twice would be noticed.
    QList<AppInfo> first;
    QList<AppInfo> second;
    service.init(this, [&first](const AppInfo &info) { first.append(info); });
    service.init(this, [&second](const AppInfo &info) { second.append(info); });
    // The answer can arrive only once the event loop runs, so both callers have joined while the
    // load was still under way.
    QVERIFY(!service.isLoaded());
    QTRY_VERIFY(service.isLoaded());

    QCOMPARE(first, QList<AppInfo>{expected});
    QCOMPARE(second, QList<AppInfo>{expected});
    QList<AppInfo> later;
    service.init(this, [&later](const AppInfo &info) { later.append(info); });
    // Compared without waiting: a caller that comes after the load is served inside init.
    QCOMPARE(later, QList<AppInfo>{expected});
    // Three callers, one request; a failed load is not tried again either.
    QCOMPARE(server.requests(), 1);
}

QTEST_GUILESS_MAIN(TestAppInfo)
#include "test_app_info.moc"
