#pragma once

#include "appinfo/app_info.h"

#include <QObject>
#include <functional>
#include <memory>

class MiscApi;

// The application information of this run: loaded from the maker's server
// the first time someone asks, then kept in memory for the rest of the run.
// A failed load gives the fallback, which is kept too: the load is not
// retried during the run.
class AppInfoService : public QObject {
    Q_OBJECT
public:
    explicit AppInfoService(std::unique_ptr<MiscApi> api, QObject *parent = nullptr);
    ~AppInfoService() override;

    // The process's service, over the build's server and fallback.
    static AppInfoService &instance();

    // Calls ready with this run's information: at once when it is loaded,
    // otherwise when the load (started by the first call) ends, unless the
    // receiver is gone by then.
    void init(const QObject *receiver, std::function<void(const AppInfo &info)> ready);

    bool isLoaded() const { return m_loaded; }
    // Empty until loaded.
    const AppInfo &info() const { return m_info; }

signals:
    void loaded();

private:
    std::unique_ptr<MiscApi> m_api;
    AppInfo m_info;
    bool m_loading = false;
    bool m_loaded = false;
};
