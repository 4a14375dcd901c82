#pragma once

#include <QObject>

// Ends the program through its event loop when the system asks it to end
// (SIGTERM at logout or shutdown, SIGINT from a terminal, SIGHUP when the
// terminal goes away): drafts and settings are saved on the way out, as when
// the window is closed. The signal handler only writes a byte to a socket;
// the quitting happens on the event loop.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
};
