/*
 * Exercises ServiceRegistry with probes that count their destructor calls, so that a test sees
 * both what the registry finds and what it has deleted. Services passed as raw pointers are
 * borrowed and stay alive when they are removed; those passed as unique_ptr are owned and die with
 * their registration. Permanence decides whether an entry can be replaced or removed while the
 * registry lives.
 */
#include "app/service_registry.h"

#include <QTest>
#include <stdexcept>

// Lets a Permanence be a column of a test table.
Q_DECLARE_METATYPE(Permanence)

namespace {
// Counts its own deletions.
struct Probe {
    // The counter belongs to the test and must outlive the probe, which writes to it on deletion.
    explicit Probe(int *deaths) : deaths(deaths) {}
    ~Probe() { ++*deaths; }
    int *deaths;
};

// Derived from Probe yet registered as a type of its own, which shows that lookup goes by the
// exact type and not by the base class.
struct OtherProbe : Probe {
    using Probe::Probe;
};

// Removes another registration from its destructor.
struct Cleaner {
    explicit Cleaner(ServiceRegistry *registry) : registry(registry) {}
    ~Cleaner() { registry->remove<OtherProbe>(); }
    ServiceRegistry *registry;
};
} // namespace

class TestServiceRegistry : public QObject {
    Q_OBJECT

private slots:
    void findsNothingUnregistered();
    void findsByTypeAndKey();
    void putReplacesOrdinaryAndDeletesOwned();
    void permanentIsNeitherReplacedNorRemoved_data();
    void permanentIsNeitherReplacedNorRemoved();
    void removeOrdinaryKeepsPermanent_data();
    void removeOrdinaryKeepsPermanent();
    void destructorsMayUseTheRegistry();
    void ownedServicesDieWithTheRegistry();
};

void TestServiceRegistry::findsNothingUnregistered()
{
    ServiceRegistry registry;
    QCOMPARE(registry.find<Probe>(), nullptr);
    QVERIFY(!registry.remove<Probe>());
}

void TestServiceRegistry::findsByTypeAndKey()
{
    int deaths = 0;
    // The borrowed services are declared before the registry, so they are destroyed after it.
    Probe plain(&deaths);
    Probe keyed(&deaths);
    OtherProbe other(&deaths);
    ServiceRegistry registry;
    registry.put(&plain);
    registry.put(&keyed, Permanence::ordinary, QStringLiteral("card-1"));
    registry.put(&other);

    QCOMPARE(registry.find<Probe>(), &plain);
    QCOMPARE(registry.find<Probe>(QStringLiteral("card-1")), &keyed);
    QCOMPARE(registry.find<Probe>(QStringLiteral("card-2")), nullptr);
    QCOMPARE(registry.find<OtherProbe>(), &other);
    QCOMPARE(registry.find<OtherProbe>(QStringLiteral("card-1")), nullptr);
}

void TestServiceRegistry::putReplacesOrdinaryAndDeletesOwned()
{
    // Separate counters tell which of the two probes was deleted.
    int firstDeaths = 0;
    int secondDeaths = 0;
    ServiceRegistry registry;
    registry.put(std::make_unique<Probe>(&firstDeaths));
    Probe *second = registry.put(std::make_unique<Probe>(&secondDeaths));

    QCOMPARE(firstDeaths, 1);
    QCOMPARE(secondDeaths, 0);
    QCOMPARE(registry.find<Probe>(), second);
    QVERIFY(registry.remove<Probe>());
    QCOMPARE(secondDeaths, 1);
    QCOMPARE(registry.find<Probe>(), nullptr);
}

void TestServiceRegistry::permanentIsNeitherReplacedNorRemoved_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("by type") << QString();
    QTest::newRow("by type and key") << QStringLiteral("card-1");
}

void TestServiceRegistry::permanentIsNeitherReplacedNorRemoved()
{
    QFETCH(QString, key);
    int deaths = 0;
    Probe permanent(&deaths);
    Probe newcomer(&deaths);
    ServiceRegistry registry;
    registry.put(&permanent, Permanence::permanent, key);

    // Both attempts throw and leave the entry as it was, so the permanent service is still found
    // afterwards.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, registry.put(&newcomer, Permanence::ordinary, key));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, registry.remove<Probe>(key));
    QCOMPARE(registry.find<Probe>(key), &permanent);
}

void TestServiceRegistry::removeOrdinaryKeepsPermanent_data()
{
    QTest::addColumn<Permanence>("permanence");
    QTest::addColumn<bool>("owned");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<int>("deaths");
    QTest::newRow("ordinary, owned") << Permanence::ordinary << true << false << 1;
    // A borrowed service disappears from the registry but is not deleted, hence not kept and yet 0
    // deaths.
    QTest::newRow("ordinary, borrowed") << Permanence::ordinary << false << false << 0;
    QTest::newRow("permanent, owned") << Permanence::permanent << true << true << 0;
    QTest::newRow("permanent, borrowed") << Permanence::permanent << false << true << 0;
}

void TestServiceRegistry::removeOrdinaryKeepsPermanent()
{
    QFETCH(Permanence, permanence);
    QFETCH(bool, owned);
    QFETCH(bool, kept);
    QFETCH(int, deaths);
    int counted = 0;
    // Shares the counter with the owned probe; its own destructor runs only at the end of the
    // test, after the count was compared.
    Probe borrowed(&counted);
    ServiceRegistry registry;
    Probe *service = owned ? registry.put(std::make_unique<Probe>(&counted), permanence)
                           : registry.put(&borrowed, permanence);

    registry.removeOrdinary();

    QCOMPARE(registry.find<Probe>(), kept ? service : nullptr);
    QCOMPARE(counted, deaths);
}

void TestServiceRegistry::destructorsMayUseTheRegistry()
{
    int deaths = 0;
    ServiceRegistry registry;
    // Deleting the Cleaner calls remove on the registry while removeOrdinary is still at work
    // there.
    registry.put(std::make_unique<Cleaner>(&registry));
    registry.put(std::make_unique<OtherProbe>(&deaths));
    registry.put(std::make_unique<Probe>(&deaths), Permanence::permanent);

    registry.removeOrdinary();

    QCOMPARE(registry.find<Cleaner>(), nullptr);
    QCOMPARE(registry.find<OtherProbe>(), nullptr);
    QVERIFY(registry.find<Probe>() != nullptr);
    // The OtherProbe dies once, whether the Cleaner or the registry reaches it first. The
    // permanent probe uses the same counter, so its deletion would make this 2.
    QCOMPARE(deaths, 1);
}

void TestServiceRegistry::ownedServicesDieWithTheRegistry()
{
    int deaths = 0;
    {
        // The inner scope ends the registry before the count is read; permanence protects from
        // removal, not from the end of the registry itself.
        ServiceRegistry registry;
        registry.put(std::make_unique<Probe>(&deaths), Permanence::permanent);
        registry.put(std::make_unique<OtherProbe>(&deaths));
    }
    QCOMPARE(deaths, 2);
}

QTEST_GUILESS_MAIN(TestServiceRegistry)
#include "test_service_registry.moc"
