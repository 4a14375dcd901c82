/*
 * Starts at most one load per service and shares its result among the callers of init, whether
 * they ask before, during or after the load.
 */
#include "appinfo/app_info_service.h"

#include "appinfo/maker_settings.h"
#include "appinfo/misc_api.h"

AppInfoService::AppInfoService(std::unique_ptr<MiscApi> api, QObject *parent)
    : QObject(parent), m_api(std::move(api))
{
}

AppInfoService::~AppInfoService() = default;

AppInfoService &AppInfoService::instance()
{
    static AppInfoService *shared = new AppInfoService(std::make_unique<MiscApi>(
        QUrl(MakerSettings::appInfoServer()), MakerSettings::fallbackAppInfo()));
    return *shared;
}

void AppInfoService::init(const QObject *receiver, std::function<void(const AppInfo &info)> ready)
{
    if (m_loaded) {
        ready(m_info);
        return;
    }
    // Connecting comes before the load starts because getAppInfo calls back at once when it has no
    // address to ask: loaded is then emitted inside this call, and a later connection would miss
    // it.
    connect(
        this, &AppInfoService::loaded, receiver,
        [this, ready = std::move(ready)] { ready(m_info); }, Qt::SingleShotConnection);
    if (m_loading) {
        return;
    }
    m_loading = true;
    m_api->getAppInfo([this](const AppInfo &info) {
        m_info = info;
        m_loaded = true;
        m_loading = false;
        emit loaded();
    });
}
