/*
 * Sets the category's default threshold: warnings and above with NDEBUG, otherwise debug.
 */
#include "log/app_log.h"

#ifdef NDEBUG
Q_LOGGING_CATEGORY(vintrelLog, "vintrel", QtWarningMsg)
#else
Q_LOGGING_CATEGORY(vintrelLog, "vintrel", QtDebugMsg)
#endif
