#pragma once

#include <QLoggingCategory>

// The diagnostic logger: debug and info lines in development builds only
// (QT_LOGGING_RULES="vintrel.debug=true" turns them on elsewhere); errors always.
Q_DECLARE_LOGGING_CATEGORY(vintrelLog)

#define LOG_DEBUG() qCDebug(vintrelLog).noquote()
#define LOG_INFO() qCInfo(vintrelLog).noquote()
#define LOG_ERROR() qCWarning(vintrelLog).noquote()
