/*
 * Holds the formula worker on construction and releases it when two conditions are met, a swapped
 * frame and a complete card list. Both signals lead to openWhenReady, since either may come last.
 */
#include "formula_start_gate.h"

#include "ui/home/global_state.h"
#include "ui/text/formula_renderer.h"

#include <QQuickWindow>

FormulaStartGate::FormulaStartGate(FormulaRenderer *renderer) : m_renderer(renderer)
{
    if (m_renderer) {
        m_renderer->holdWorker();
    }
}

void FormulaStartGate::openAfterFirstFrameOf(QQuickWindow *window)
{
    // Swapped on the render thread; noted here on this one.
    m_watched << connect(window, &QQuickWindow::frameSwapped, this, [this] {
        m_frameShown = true;
        openWhenReady();
    });
    m_watched << connect(&GlobalState::instance(), &GlobalState::keloCardsChanged, this,
                         &FormulaStartGate::openWhenReady);
}

void FormulaStartGate::openWhenReady()
{
    if (!m_frameShown || !GlobalState::instance().keloCardsModel()) {
        return;
    }
    if (m_renderer) {
        m_renderer->releaseWorker();
    }
    // Done even without a renderer. Dropping the connections keeps the worker from being released
    // again at every frame.
    for (const QMetaObject::Connection &connection : std::as_const(m_watched)) {
        disconnect(connection);
    }
    m_watched.clear();
}
