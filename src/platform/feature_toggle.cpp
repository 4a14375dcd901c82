/*
 * Answers the platform questions from one lower-case system name, worked out afresh on every call.
 */
#include "platform/feature_toggle.h"

#include <QString>
#include <QSysInfo>

namespace {
QString operatingSystem()
{
    // Case and surrounding blanks do not matter: " iOS " becomes "ios", making isMobile() and
    // isApple() true. The value is not checked against the known names.
    const QString overridden = qEnvironmentVariable("VINTREL_OS").trimmed().toLower();
    if (!overridden.isEmpty()) {
        return overridden;
    }
#if defined(Q_OS_ANDROID)
    return QStringLiteral("android");
#elif defined(Q_OS_IOS)
    return QStringLiteral("ios");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#else
    return QString();
#endif
}
} // namespace

bool FeatureToggle::isMobile()
{
    const QString os = operatingSystem();
    return os == QLatin1String("android") || os == QLatin1String("ios");
}

// An unknown system name counts as large screen, since it is not mobile, although isDesktop() is
// false for it.
bool FeatureToggle::isLargeScreen()
{
    return !isMobile();
}

bool FeatureToggle::isApple()
{
    const QString os = operatingSystem();
    return os == QLatin1String("ios") || os == QLatin1String("macos");
}

bool FeatureToggle::isDesktop()
{
    const QString os = operatingSystem();
    return os == QLatin1String("linux") || os == QLatin1String("macos") ||
           os == QLatin1String("windows");
}
