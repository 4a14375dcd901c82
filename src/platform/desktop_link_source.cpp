/*
 * Picks the launch link out of the arguments once, at construction, and forwards later ones from
 * the channel.
 */
#include "desktop_link_source.h"

#include "platform/instance_channel.h"

#include <QLatin1StringView>

namespace {
const QLatin1StringView schemePrefix("vintrel:");
} // namespace

DesktopLinkSource::DesktopLinkSource(const QStringList &arguments, InstanceChannel &channel,
                                     QObject *parent)
    : LinkSource(parent), m_launchLink(linkIn(arguments))
{
    // What the channel delivers is passed on as it is; linkIn() is applied to the arguments only.
    connect(&channel, &InstanceChannel::received, this, &LinkSource::linkArrived);
}

QString DesktopLinkSource::linkIn(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument.startsWith(schemePrefix, Qt::CaseInsensitive)) {
            return argument;
        }
    }
    return {};
}
