/*
 * Registers the permanent services on a temporary data folder, removes the ordinary ones as a
 * screen clean-up does, and checks that the settings store, the database and the repositories can
 * still be found.
 */
#include "app/permanent_services.h"
#include "app/service_registry.h"
#include "cards/kelo_card_repository.h"
#include "cards/trash_repository.h"
#include "projects/project_repository.h"
#include "settings/settings_store.h"
#include "storage/app_paths.h"
#include "storage/my_database.h"

#include <QTemporaryDir>
#include <QTest>

class TestPermanentServices : public QObject {
    Q_OBJECT

private slots:
    void settingsStoreOutlivesScreenCleanUp();
};

void TestPermanentServices::settingsStoreOutlivesScreenCleanUp()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Comes before registration, so that the settings file is placed in the temporary folder.
    AppPaths::setDataDirectory(dir.path());

    registerPermanentServices();
    ServiceRegistry::instance().removeOrdinary();

    ServiceRegistry &registry = ServiceRegistry::instance();
    QCOMPARE(registry.find<SettingsStore>(), &SettingsStore::instance());
    QCOMPARE(SettingsStore::instance().filePath(), dir.filePath(QStringLiteral("settings.json")));
    QCOMPARE(registry.find<MyDatabase>(), &MyDatabase::instance());
    // Registering the database must not open it; that is left to its first use.
    QVERIFY(!MyDatabase::instance().isOpen());
    QVERIFY(registry.find<KeloCardRepository>());
    QVERIFY(registry.find<ProjectRepository>());
    QVERIFY(registry.find<TrashRepository>());
}

QTEST_GUILESS_MAIN(TestPermanentServices)
#include "test_permanent_services.moc"
