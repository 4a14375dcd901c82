#pragma once

#include "platform/link_source.h"

// A link source whose launch link is set by the test; arrive() delivers a
// link as if another program had opened it.
class FakeLinkSource : public LinkSource {
public:
    QString link;

    QString launchLink() const override { return link; }
    void arrive(const QString &arrived) { emit linkArrived(arrived); }
};
