/*
 * Runs TagsController on a temporary fixture's database and reads its list back as short strings,
 * so that names, counts, pins and order are compared at once. init() gives each test the same
 * three cards, which puts the counts at 2 for "a" and 1 for "b" and "c". Tests pin through Pins or
 * the controller, then act and compare through rows(). Checks that follow a change to the cards
 * wait with QTRY_COMPARE, since the list may catch up later; those after building a controller or
 * toggling a pin don't wait.
 */
#include "cards/card_fixture.h"
#include "config/config_service.h"
#include "config/pins.h"
#include "storage/app_paths.h"
#include "ui/home/home_controller.h"
#include "ui/lists/tags_controller.h"
#include "ui/shell/shell_services.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The tags tab without a screen: tags in use with their counts, pinned ones
// first, and renaming, which refuses what would merge or blank a tag.
class TestTagsController : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsTagsInUseWithPinsFirst();
    void pinsFollowTheButton();
    void rename_data();
    void rename();

private:
    // Writes a tag as name, count in parentheses and a star if pinned, such as "c(1)*". The cast
    // lets callers pass a const reference although tags() is needed to reach the model.
    QStringList rows(const TagsController &controller) const
    {
        QStringList result;
        for (const ListedTag &tag : const_cast<TagsController &>(controller).tags()->tags()) {
            result.append(tag.name + "(" + QString::number(tag.count) + ")" +
                          (tag.pinned ? "*" : ""));
        }
        return result;
    }
    // Pins and togglePin() take ids, while the tests think in names. A name that no tag in use has
    // gives an empty id and no failure, so call this while the tag is still on a card.
    QString tagId(const QString &name)
    {
        for (const Tag &tag : m_fixture->cards.watchListTagWithCounts().first()) {
            if (tag.name == name) {
                return tag.id;
            }
        }
        return {};
    }

    // Declared first and so destroyed last: the config service and the home controller hold
    // pointers into the fixture.
    std::unique_ptr<CardFixture> m_fixture;
    std::unique_ptr<ConfigService> m_config;
    std::unique_ptr<HomeController> m_home;
};

void TestTagsController::init()
{
    // The fixture comes first because its directory becomes the data directory. The settings store
    // is reset after that switch, so an instance created later finds the new directory in place.
    m_fixture = std::make_unique<CardFixture>();
    AppPaths::setDataDirectory(m_fixture->dir.path());
    SettingsStore::resetInstance();
    m_config = std::make_unique<ConfigService>(m_fixture->db.get());
    // Tags used in this order: "b" is the most recently updated.
    m_fixture->save(QStringLiteral("one"), {}, {QStringLiteral("a")});
    m_fixture->save(QStringLiteral("two"), {}, {QStringLiteral("a"), QStringLiteral("c")});
    m_fixture->save(QStringLiteral("three"), {}, {QStringLiteral("b")});
    m_home = std::make_unique<HomeController>(&m_fixture->cards);
    // The controllers under test are built on this list of cards, so it has to be filled before a
    // test starts.
    QTRY_COMPARE(m_home->cards()->count(), 3);
}

void TestTagsController::cleanup()
{
    // Takes down in the reverse order of init(): what uses the database goes before the fixture
    // that owns it.
    m_home.reset();
    m_config.reset();
    SettingsStore::resetInstance();
    AppPaths::setDataDirectory(QString());
    m_fixture.reset();
}

void TestTagsController::listsTagsInUseWithPinsFirst()
{
    // Pinned as c, then a, yet expected as a, then c: the rows do not follow the order of pinning.
    // The id that matches no tag must not add a row, which the size of 3 checks.
    Pins::pinTag(tagId(QStringLiteral("c")), *m_config);
    Pins::pinTag(QStringLiteral("gone tag id"), *m_config);
    Pins::pinTag(tagId(QStringLiteral("a")), *m_config);
    TagsController controller(&m_fixture->cards, m_config.get(), m_home->cards());
    QAbstractItemModelTester tester(controller.tags());
    const QStringList before = rows(controller);
    QCOMPARE(before.mid(0, 2), (QStringList{"a(2)*", "c(1)*"}));
    QCOMPARE(before.size(), 3);

    // The tag's last card loses it: the tag is no longer listed.
    KeloCard two = m_fixture->byTitle(QStringLiteral("two"));
    // Card "two" was the only one with "c", so its count drops to 0 while "a" stays at 2. "c" is
    // still pinned at this point; a pin alone does not keep a tag in the list.
    two.setTags({QStringLiteral("a")});
    m_fixture->cards.createOrUpdateKeloCard(two);

    QTRY_COMPARE(rows(controller), (QStringList{"a(2)*", "b(1)"}));
}

void TestTagsController::pinsFollowTheButton()
{
    TagsController controller(&m_fixture->cards, m_config.get(), m_home->cards());
    QAbstractItemModelTester tester(controller.tags());
    const QString c = tagId(QStringLiteral("c"));

    // One call must change both the list and the stored pins. The second call with the same id
    // takes both back.
    controller.togglePin(c);
    QCOMPARE(rows(controller).first(), QStringLiteral("c(1)*"));
    QCOMPARE(Pins::pinnedTags(*m_config), QStringList{c});

    controller.togglePin(c);
    QVERIFY(!rows(controller).contains(QStringLiteral("c(1)*")));
    QVERIFY(Pins::pinnedTags(*m_config).isEmpty());
}

void TestTagsController::rename_data()
{
    // newName is what "a" is renamed to, and an empty error means the rename goes through without
    // a message. cardTags holds the sorted tags of card "two" afterwards; its first entry doubles
    // as the expected name of the pinned tag.
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("cardTags");

    QTest::newRow("new name") << "alpha"
                              << "" << QStringList{"alpha", "c"};
    QTest::newRow("name of another tag") << "b"
                                         << "A tag named b already exists" << QStringList{"a", "c"};
    QTest::newRow("blank name") << "  "
                                << "A tag name cannot be empty" << QStringList{"a", "c"};
    // Keeping the name is not a clash with itself: no message, and nothing changes.
    QTest::newRow("same name") << "a"
                               << "" << QStringList{"a", "c"};
}

void TestTagsController::rename()
{
    QFETCH(QString, newName);
    QFETCH(QString, error);
    QFETCH(QStringList, cardTags);
    const QString a = tagId(QStringLiteral("a"));
    // Pinning "a" puts it in the first row, where the end of the test looks for it.
    Pins::pinTag(a, *m_config);
    TagsController controller(&m_fixture->cards, m_config.get(), m_home->cards());
    QAbstractItemModelTester tester(controller.tags());
    QSignalSpy infos(&ShellServices::instance(), &ShellServices::infoRequested);

    controller.rename(QStringLiteral("a"), newName);

    QCOMPARE(infos.size(), error.isEmpty() ? 0 : 1);
    if (!error.isEmpty()) {
        QCOMPARE(infos.first().at(0).toString(), error);
    }
    // Card "two" has a second tag, "c", which shows that a rename leaves the card's other tags
    // alone. Sorting makes the comparison independent of the order in which tags are returned.
    QStringList tags = m_fixture->byTitle(QStringLiteral("two")).tags();
    tags.sort();
    QCOMPARE(tags, cardTags);
    // Pins hold ids: the renamed tag stays pinned, under its new name.
    QTRY_COMPARE(controller.tags()->tags().first().name, cardTags.first());
    // The same id under the new name: the tag was renamed in place and not replaced by a new one.
    QCOMPARE(controller.tags()->tags().first().id, a);
}

QTEST_GUILESS_MAIN(TestTagsController)
#include "test_tags_controller.moc"
