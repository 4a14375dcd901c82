#pragma once

#include <QObject>
#include <QSize>

class QWindow;

// Stores a desktop window's size in the settings store whenever it changes, so
// the next start opens the window at that size. The size the window had when
// the keeper came is already stored: showing the window at it writes nothing.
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
    QSize m_keptSize;
};
