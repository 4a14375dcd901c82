/*
 * Lets environment variables decide before the device folder is read; outside desktop Linux the
 * answer is always false.
 */
#include "platform/renderer_choice.h"

#include <QDir>

namespace RendererChoice {

bool prefersSoftware(const QString &devices)
{
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
        qEnvironmentVariableIsSet("QSG_RHI_BACKEND")) {
        return false;
    }
    // An unset or non-numeric value reads as 0 and falls through to the folder check.
    if (qEnvironmentVariableIntValue("LIBGL_ALWAYS_SOFTWARE") != 0) {
        return true;
    }
    // Device nodes are listed only with QDir::System; a missing folder lists nothing, which gives
    // true.
    return QDir(devices)
        .entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files)
        .isEmpty();
#else
    Q_UNUSED(devices);
    return false;
#endif
}

} // namespace RendererChoice
