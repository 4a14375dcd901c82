#pragma once

#include "formula_request.h"
#include "mathjax_engine.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

class FormulaCache;

// The worker side of the formula renderer: lives on the worker thread,
// typesets one request at a time and puts the result into the shared cache.
// MathJax's SVG is kept per formula and style, so the same formula in another
// size or colour is only drawn again.
class FormulaTypesetter : public QObject {
    Q_OBJECT

public:
    explicit FormulaTypesetter(std::shared_ptr<FormulaCache> cache);
    ~FormulaTypesetter() override;

    void typeset(const FormulaRequest &request);

signals:
    // The request with this id is in the cache now, typeset or failed.
    void finished(const QString &id);

private:
    const MathJaxEngine::Result &svgFor(const QString &source, bool display);

    std::shared_ptr<FormulaCache> m_cache;
    std::optional<MathJaxEngine> m_mathJax;
    QHash<std::pair<QString, bool>, MathJaxEngine::Result> m_svgs;
};
