#pragma once

#include <QUrl>

// Opens a link in the application the platform has for it (the browser for
// web pages, QQ or Weibo for their links). The application uses the desktop
// services unless another opener is installed; tests install a double.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;

    // False when the platform has nothing that opens the link.
    virtual bool open(const QUrl &url) = 0;

    // The opener installed for the process, or none.
    static LinkOpener *installed();
    // Installs the opener (not owned); nullptr removes it.
    static void install(LinkOpener *opener);
};
