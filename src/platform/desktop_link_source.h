#pragma once

#include "platform/link_source.h"

#include <QStringList>

class InstanceChannel;

// The desktops' links: the launch link is an argument of the command line,
// later links are those the next starts hand over through the channel.
class DesktopLinkSource : public LinkSource {
    Q_OBJECT
public:
    // The channel (not owned) must outlive the source.
    DesktopLinkSource(const QStringList &arguments, InstanceChannel &channel,
                      QObject *parent = nullptr);

    // The first argument in the application's URL scheme; empty when none.
    static QString linkIn(const QStringList &arguments);

    QString launchLink() const override { return m_launchLink; }

private:
    QString m_launchLink;
};
