/*
 * Holds the one opener pointer that install replaces and installed returns.
 */
#include "link_opener.h"

namespace {
LinkOpener *installedOpener = nullptr;
} // namespace

LinkOpener *LinkOpener::installed()
{
    return installedOpener;
}

void LinkOpener::install(LinkOpener *opener)
{
    installedOpener = opener;
}
