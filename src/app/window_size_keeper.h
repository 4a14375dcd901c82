#pragma once

#include <QObject>

class QWindow;

// Stores a desktop window's size in the settings store on every resize, so the
// next start opens the window at that size.
class WindowSizeKeeper : public QObject {
    Q_OBJECT
public:
    // Watches the window from now on; a child of the window, gone with it.
    explicit WindowSizeKeeper(QWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepSize();

    QWindow *m_window;
};
