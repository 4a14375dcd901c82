#pragma once

#include "formula_request.h"

#include <QList>
#include <QMutex>
#include <optional>

// Formulas waiting to be typeset, shared by the interface thread (which adds
// them) and the worker (which takes them). The newest comes first: it is the
// one on screen now, while older ones may have been scrolled away long ago.
// Once closed, the queue drops what it holds and takes nothing more, so a
// closing application does not wait for formulas nobody will see.
class FormulaQueue {
public:
    void push(const FormulaRequest &request);
    std::optional<FormulaRequest> takeNewest();
    void close();

private:
    QMutex m_mutex;
    QList<FormulaRequest> m_requests;
    bool m_closed = false;
};
