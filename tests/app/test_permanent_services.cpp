#include "app/permanent_services.h"
#include "app/service_registry.h"
#include "settings/settings_store.h"
#include "storage/app_paths.h"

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
    AppPaths::setDataDirectory(dir.path());

    registerPermanentServices();
    ServiceRegistry::instance().removeOrdinary();

    QCOMPARE(ServiceRegistry::instance().find<SettingsStore>(), &SettingsStore::instance());
    QCOMPARE(SettingsStore::instance().filePath(), dir.filePath(QStringLiteral("settings.json")));
}

QTEST_GUILESS_MAIN(TestPermanentServices)
#include "test_permanent_services.moc"
