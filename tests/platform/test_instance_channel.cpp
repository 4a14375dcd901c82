/*
 * Sets up InstanceChannel objects on one temporary folder, one of them listening in the test's
 * thread and others working from a pool thread, and checks what forward and listen return and what
 * the received signal carries. The listening side needs its thread's event loop, so the tests keep
 * that loop running until the other thread is finished. The last two tests open no socket: they
 * check how a server name follows from a folder and how a link is picked from the command line.
 */
#include "platform/desktop_link_source.h"
#include "platform/instance_channel.h"

#include <QDir>
#include <QFuture>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using Forwarding = InstanceChannel::Forwarding;
Q_DECLARE_METATYPE(Forwarding)

// The channel between instances on one data folder: the first listens, later
// starts hand their message over; a crashed instance's socket is no obstacle.
class TestInstanceChannel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void messageReachesTheRunningInstance_data();
    void messageReachesTheRunningInstance();
    void withoutInstanceNothingIsDelivered();
    void crashedInstanceIsReplaced();
    void runningInstanceIsNotDisplaced();
    void namePerDataFolder_data();
    void namePerDataFolder();
    void launchLinkFromTheArguments_data();
    void launchLinkFromTheArguments();

private:
    // Forwards from another thread, as another process would, while this
    // thread's instance answers.
    Forwarding forwardFromAnotherStart(const QString &message);

    std::unique_ptr<QTemporaryDir> m_dataDir;
};

void TestInstanceChannel::init()
{
    // Runs before each test and each data row. Assigning the new folder deletes the previous one,
    // and since the server name depends on the folder, a test does not meet the socket of the one
    // before.
    m_dataDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataDir->isValid());
}

Forwarding TestInstanceChannel::forwardFromAnotherStart(const QString &message)
{
    const QString folder = m_dataDir->path();
    // The channel is created inside the lambda, so it belongs to the thread that uses it, and the
    // captured copies keep that thread away from the test's members.
    QFuture<Forwarding> forwarding =
        QtConcurrent::run([folder, message] { return InstanceChannel(folder).forward(message); });
    // Asking for the result at once would block this thread, and the listening channel could not
    // take the message. Each qWait processes events for about 10 ms.
    while (!forwarding.isFinished()) {
        QTest::qWait(10);
    }
    return forwarding.result();
}

void TestInstanceChannel::messageReachesTheRunningInstance_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("received");

    const QString link = QStringLiteral("vintrel://cards?id=V1StGXR8_Z5jdHi6B-myT");
    QTest::newRow("link") << link << link;
    // An empty message still has to raise the signal once, with an empty string.
    QTest::newRow("nothing (to the front)") << QString() << QString();
    QTest::newRow("non-ASCII") << QStringLiteral("vintrel://tags?id=岚柯")
                               << QStringLiteral("vintrel://tags?id=岚柯");
    // A line feed is not preserved: "a\nb" arrives as "a b".
    QTest::newRow("line feed") << "a\nb"
                               << "a b";
    const QString longLink = "vintrel://cards?id=" + QString(10000, QLatin1Char('x'));
    // With its prefix of 19 characters the link is 10,019 long, and it must arrive whole in a
    // single signal.
    QTest::newRow("10,000 characters") << longLink << longLink;
}

void TestInstanceChannel::messageReachesTheRunningInstance()
{
    QFETCH(QString, message);
    QFETCH(QString, received);
    InstanceChannel running(m_dataDir->path());
    QVERIFY(running.listen());
    // The spy records only what is emitted after its creation, so it is attached before anything
    // is forwarded.
    QSignalSpy arrived(&running, &InstanceChannel::received);

    QCOMPARE(forwardFromAnotherStart(message), Forwarding::delivered);

    // There is no waiting here: the signal must already have come by the time the forwarding is
    // seen to be finished.
    QCOMPARE(arrived.size(), 1);
    QCOMPARE(arrived.at(0).at(0).toString(), received);
}

void TestInstanceChannel::withoutInstanceNothingIsDelivered()
{
    QCOMPARE(InstanceChannel(m_dataDir->path()).forward(QStringLiteral("x")),
             Forwarding::noInstance);
}

void TestInstanceChannel::crashedInstanceIsReplaced()
{
    // A socket file nobody listens on, as a killed instance leaves it.
    InstanceChannel channel(m_dataDir->path());
    // This has to be the very path the channel uses; elsewhere the file would not be in its way
    // and the test would prove nothing.
    const QString path = QDir::temp().filePath(channel.serverName());
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(descriptor >= 0);
    // Zeroed, because the path is copied without its terminating null.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::copy(encoded.begin(), encoded.end(), address.sun_path);
    // Binding creates the socket file and closing the descriptor leaves it behind. As listen was
    // not called on it, a connection is refused.
    QCOMPARE(::bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(descriptor);
    QVERIFY(QFile::exists(path));

    // The leftover file must neither pass for a running instance nor keep listen from succeeding.
    QCOMPARE(channel.forward(QStringLiteral("x")), Forwarding::noInstance);
    QVERIFY(channel.listen());
    QSignalSpy arrived(&channel, &InstanceChannel::received);
    QCOMPARE(forwardFromAnotherStart(QStringLiteral("y")), Forwarding::delivered);
    QCOMPARE(arrived.size(), 1);
}

void TestInstanceChannel::runningInstanceIsNotDisplaced()
{
    InstanceChannel first(m_dataDir->path());
    QVERIFY(first.listen());
    QSignalSpy arrived(&first, &InstanceChannel::received);

    // Tried from another thread so that the first channel stays able to answer in the meantime.
    QFuture<bool> second = QtConcurrent::run(
        [folder = m_dataDir->path()] { return InstanceChannel(folder).listen(); });
    while (!second.isFinished()) {
        QTest::qWait(10);
    }
    QVERIFY(!second.result());

    // By now the second channel has failed to listen and been destroyed; neither may have taken
    // away the first one's socket.
    QCOMPARE(forwardFromAnotherStart(QStringLiteral("still here")), Forwarding::delivered);
    QCOMPARE(arrived.size(), 1);
}

void TestInstanceChannel::namePerDataFolder_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("same");

    QTest::newRow("same folder") << "" << true;
    QTest::newRow("trailing slash") << "/" << true;
    QTest::newRow("through a subfolder") << "/sub/.." << true;
    QTest::newRow("subfolder") << "/sub" << false;
}

void TestInstanceChannel::namePerDataFolder()
{
    QFETCH(QString, other);
    QFETCH(bool, same);
    // The rows with "/sub" and "/sub/.." need a folder that really exists.
    QVERIFY(QDir(m_dataDir->path()).mkdir(QStringLiteral("sub")));

    const QString name = InstanceChannel::serverNameFor(m_dataDir->path());
    QCOMPARE(InstanceChannel::serverNameFor(m_dataDir->path() + other) == name, same);
    // The socket's full path has to fit into sun_path, which holds only about a hundred bytes, so
    // the name must leave room for the temporary folder.
    QVERIFY(name.size() < 40);
}

void TestInstanceChannel::launchLinkFromTheArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("link");

    QTest::newRow("none") << QStringList{"vintrel"} << "";
    QTest::newRow("link") << QStringList{"vintrel", "vintrel://cards?id=a"}
                          << "vintrel://cards?id=a";
    // The scheme is recognised whatever its case, the link is returned as typed, and the arguments
    // before it are passed over.
    QTest::newRow("after options")
        << QStringList{"vintrel", "-platform", "xcb", "VINTREL://tags?id=b"}
        << "VINTREL://tags?id=b";
    QTest::newRow("other scheme") << QStringList{"vintrel", "https://example.com"} << "";
}

void TestInstanceChannel::launchLinkFromTheArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, link);
    QCOMPARE(DesktopLinkSource::linkIn(arguments), link);
}

QTEST_GUILESS_MAIN(TestInstanceChannel)
#include "test_instance_channel.moc"
