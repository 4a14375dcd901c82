/*
 * Hands links to LinkHandler and reads the outcome in three places: the Router's stack, the
 * messages ShellServices asks to show, and the database, which has to stay as it was. The two
 * cards and two tags are stored once for all tests, while the router, the handler and the message
 * spy are made anew for each. Every test thus starts at depth 1 with no messages. Two tests put a
 * DeepLinkListener with a fake source in front of the handler.
 */
#include "cards/card_fixture.h"
#include "cards/card_links.h"
#include "support/fake_link_source.h"
#include "ui/i18n/messages.h"
#include "ui/shell/deep_link_listener.h"
#include "ui/shell/link_handler.h"
#include "ui/shell/route_names.h"
#include "ui/shell/router.h"
#include "ui/shell/shell_services.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

// Links in the application's scheme fed through the handler: each opens its
// card or tag, or shows why it cannot, or is passed over; no link does more.
class TestLinkHandler : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void linkOpensWhatItNames_data();
    void linkOpensWhatItNames();
    void sameLinkTwiceOpensTwice();
    void launchLinkIsHandledOncePerProcess();
    void arrivingLinksAreHandled();
    void linkOfTheCardOpensIt();

private:
    QStringList errorMessages() const;

    std::unique_ptr<CardFixture> m_fixture;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<LinkHandler> m_handler;
    std::unique_ptr<QSignalSpy> m_messages;
    // Set once in initTestCase(), which Qt Test runs before the data functions, so the rows can
    // build links from these ids.
    KeloCard m_card;
    QString m_tagId;
};

void TestLinkHandler::initTestCase()
{
    m_fixture = std::make_unique<CardFixture>();
    m_card = m_fixture->save(QStringLiteral("Zettelkasten"), QStringLiteral("content"),
                             {QStringLiteral("method")});
    m_fixture->save(QStringLiteral("Other"), {}, {QStringLiteral("other tag")});
    // The id is given when the card is saved, so it has to be looked up by the tag's name.
    for (const Tag &tag : m_fixture->cards.watchListTagWithCounts().first()) {
        if (tag.name == QLatin1String("method")) {
            m_tagId = tag.id;
        }
    }
    // With an empty id the "tag" row would turn into the "empty tag id" row.
    QVERIFY(!m_tagId.isEmpty());
}

void TestLinkHandler::init()
{
    // A router of the test's own, not Router::instance(), so no pages are shared with other users
    // of the singleton.
    m_router = std::make_unique<Router>(&m_fixture->cards);
    m_handler =
        std::make_unique<LinkHandler>(*m_router, m_fixture->cards, ShellServices::instance());
    m_messages =
        std::make_unique<QSignalSpy>(&ShellServices::instance(), &ShellServices::infoRequested);
}

void TestLinkHandler::cleanup()
{
    // Taken down in the reverse order of making, since the handler was given a reference to the
    // router.
    m_messages.reset();
    m_handler.reset();
    m_router.reset();
}

QStringList TestLinkHandler::errorMessages() const
{
    QStringList texts;
    for (const QList<QVariant> &message : std::as_const(*m_messages)) {
        // The text is the first argument of the signal.
        texts.append(message.at(0).toString());
    }
    return texts;
}

// An empty route means that the root page stays on top, an empty message that nothing is shown.
// The rows fall into three groups: links that open a page, links of a known form whose id is not
// found and which show a message, and links of another form, which are passed over in silence.
void TestLinkHandler::linkOpensWhatItNames_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("message");

    const QString cardId = m_card.id();
    const QString cardNotFound = QStringLiteral("Card not found");
    const QString tagNotFound = QStringLiteral("Tag not found");
    const QString none;

    QTest::newRow("card") << "vintrel://cards?id=" + cardId << RouteNames::cardView << none;
    QTest::newRow("tag") << "vintrel://tags?id=" + m_tagId << RouteNames::cardsOfTag << none;
    QTest::newRow("path is ignored")
        << "vintrel://cards/any/path?id=" + cardId << RouteNames::cardView << none;
    QTest::newRow("other keys too")
        << "vintrel://cards?from=mail&id=" + cardId << RouteNames::cardView << none;
    QTest::newRow("first id wins")
        << "vintrel://cards?id=" + cardId + "&id=nothing" << RouteNames::cardView << none;
    // QUrl turns scheme and host into lower case but leaves the query alone, which is why capitals
    // work here and not in the "id key in capitals" row.
    QTest::newRow("scheme and host in capitals")
        << "VINTREL://CARDS?id=" + cardId << RouteNames::cardView << none;
    QTest::newRow("unknown card") << "vintrel://cards?id=AAAAAAAAAAAAAAAAAAAAA" << none
                                  << cardNotFound;
    QTest::newRow("unknown tag") << "vintrel://tags?id=AAAAAAAAAAAAAAAAAAAAA" << none
                                 << tagNotFound;
    // The host decides where the id is looked up, so an existing id of the other kind is not
    // found.
    QTest::newRow("card id as tag id") << "vintrel://tags?id=" + cardId << none << tagNotFound;
    QTest::newRow("tag id as card id") << "vintrel://cards?id=" + m_tagId << none << cardNotFound;
    QTest::newRow("id with more") << "vintrel://cards?id=" + cardId + "x" << none << cardNotFound;
    // The key is present, so the link counts as one that names a missing card; without the key, as
    // in the "no id" row, it is passed over silently.
    QTest::newRow("empty id") << "vintrel://cards?id=" << none << cardNotFound;
    QTest::newRow("empty tag id") << "vintrel://tags?id=" << none << tagNotFound;
    QTest::newRow("10,000 characters")
        << "vintrel://cards?id=" + QString(10000, QLatin1Char('x')) << none << cardNotFound;
    // Decodes to "' OR '1'='1, which has to be compared as a plain id and match no card.
    QTest::newRow("percent-encoded quotes")
        << "vintrel://cards?id=%22%27%20OR%20%271%27%3D%271" << none << cardNotFound;
    QTest::newRow("quotes in a tag id")
        << "vintrel://tags?id=%27%29%3B%20DROP%20TABLE%20tag_rows%3B--" << none << tagNotFound;
    // Decodes to a single %, which would match every card if the id were used as a LIKE pattern.
    QTest::newRow("like pattern") << "vintrel://cards?id=%25" << none << cardNotFound;
    QTest::newRow("card (singular)") << "vintrel://card?id=" + cardId << none << none;
    QTest::newRow("unknown host") << "vintrel://settings?id=" + cardId << none << none;
    // Without the two slashes "cards" is read as the path and the host is empty.
    QTest::newRow("no host") << "vintrel:cards?id=" + cardId << none << none;
    QTest::newRow("no id") << "vintrel://cards" << none << none;
    QTest::newRow("id key in capitals") << "vintrel://cards?ID=" + cardId << none << none;
    QTest::newRow("other scheme") << "https://cards?id=" + cardId << none << none;
    QTest::newRow("file") << "file:///etc/passwd?id=" + cardId << none << none;
    QTest::newRow("empty") << QString() << none << none;
    // A space is not allowed in a host, so the URL is invalid as a whole.
    QTest::newRow("malformed") << "vintrel://ca rds?id=" + cardId << none << none;
}

void TestLinkHandler::linkOpensWhatItNames()
{
    QFETCH(QString, link);
    QFETCH(QString, route);
    QFETCH(QString, message);

    // StrictMode keeps QUrl from repairing a malformed link before the handler sees it.
    m_handler->jump(QUrl(link, QUrl::StrictMode));

    QCOMPARE(m_router->depth(), route.isEmpty() ? 1 : 2);
    QCOMPARE(m_router->currentRoute(), route.isEmpty() ? RouteNames::root : route);
    if (route == RouteNames::cardView) {
        // Index 0 is the root page, so 1 is the page the link opened.
        QCOMPARE(m_router->argumentAt(1).value<CardViewScreenArguments>().keloCard.id(),
                 m_card.id());
    } else if (route == RouteNames::cardsOfTag) {
        // The link carries the tag's id, but the page is given its name, so the handler has to
        // translate one into the other.
        QCOMPARE(m_router->argumentAt(1).toString(), QStringLiteral("method"));
    }
    QCOMPARE(errorMessages(), message.isEmpty() ? QStringList() : QStringList{message});
    // Both tags and the card have to be there after every row, whatever the id contained.
    QCOMPARE(m_fixture->cards.watchListTagWithCounts().first().size(), 2);
    QVERIFY(m_fixture->cards.retrieveKeloCardById(m_card.id()));
}

void TestLinkHandler::sameLinkTwiceOpensTwice()
{
    const QUrl link(CardLinks::cardLink(m_card.id()));
    m_handler->jump(link);
    m_handler->jump(link);

    // The root and two card pages make 3: a link to the card already on top is not merged with it.
    QCOMPARE(m_router->depth(), 3);
    QCOMPARE(m_router->routeAt(2), RouteNames::cardView);
}

void TestLinkHandler::launchLinkIsHandledOncePerProcess()
{
    FakeLinkSource source;
    source.link = CardLinks::tagLink(m_tagId);
    DeepLinkListener(source, *m_handler).handleInitialUri();
    // A new listener with the same source, so the mark that the launch link was handled has to
    // outlive the listener. Other tests here leave handleInitialUri() alone, as an earlier call
    // would use up the one time.
    DeepLinkListener(source, *m_handler).handleInitialUri();

    QCOMPARE(m_router->depth(), 2);
    QCOMPARE(m_router->currentRoute(), RouteNames::cardsOfTag);
}

void TestLinkHandler::arrivingLinksAreHandled()
{
    FakeLinkSource source;
    DeepLinkListener listener(source, *m_handler);
    QSignalSpy toFront(&listener, &DeepLinkListener::linkArrived);
    listener.handleIncomingLinks();

    source.arrive(CardLinks::cardLink(m_card.id()));
    source.arrive(QString());
    source.arrive(CardLinks::cardLink(QStringLiteral("gone")));

    // The signal comes for every arrival, even an empty or unknown link, while only the first of
    // the three opens a page and only the last shows a message.
    QCOMPARE(toFront.size(), 3);
    QCOMPARE(m_router->depth(), 2);
    QCOMPARE(errorMessages(), QStringList{QStringLiteral("Card not found")});
}

void TestLinkHandler::linkOfTheCardOpensIt()
{
    // Ids are URL-safe, but a link of any id reads back as that id.
    for (const QString &id : {m_card.id(), QStringLiteral("a b&id=c#d")}) {
        // The second id holds characters that have a meaning in a URL: left unencoded, & would end
        // the value at "a b" and # would start the fragment. cardLink() therefore has to
        // percent-encode them.
        const QUrl link(CardLinks::cardLink(id));
        QCOMPARE(QUrlQuery(link).queryItemValue(CardLinks::idKey, QUrl::FullyDecoded), id);
    }
    // An id made by the repository needs no encoding and stands in the link as it is.
    QCOMPARE(CardLinks::cardLink(m_card.id()), "vintrel://cards?id=" + m_card.id());
}

QTEST_GUILESS_MAIN(TestLinkHandler)
#include "test_link_handler.moc"
