#pragma once

#include <QList>
#include <QObject>

class FormulaRenderer;
class QQuickWindow;

// Formulas wait at start-up until the window has shown its first frame and
// the list of all cards is complete: the typesetting engine, tens of
// megabytes and a good part of a second of work, then loads neither before
// that frame nor while the list is read. Formulas typeset in earlier runs
// come from the disk at once all the same.
class FormulaStartGate : public QObject {
    Q_OBJECT
public:
    // Holds the renderer's worker (nothing to hold without a renderer).
    explicit FormulaStartGate(FormulaRenderer *renderer);

    // Releases it once the window has shown a frame and the list is complete.
    void openAfterFirstFrameOf(QQuickWindow *window);

private:
    void openWhenReady();

    FormulaRenderer *m_renderer;
    bool m_frameShown = false;
    QList<QMetaObject::Connection> m_watched;
};
