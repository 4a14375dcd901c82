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
class FormulaDiskCache;
class FormulaQueue;

// The worker side of the formula renderer: lives on the worker thread,
// typesets the newest waiting request at a time and puts the result into the
// shared cache.
// MathJax's SVG is kept per formula and style, so the same formula in another
// size or colour is only drawn again.
class FormulaTypesetter : public QObject {
    Q_OBJECT

public:
    FormulaTypesetter(std::shared_ptr<FormulaCache> cache, std::shared_ptr<FormulaQueue> queue,
                      std::shared_ptr<const FormulaDiskCache> diskCache = nullptr);
    ~FormulaTypesetter() override;

    // Typesets the newest request of the queue, if there is one.
    void typesetNewest();

signals:
    // The request with this id is in the cache now, typeset or failed.
    void finished(const QString &id);

private:
    void typeset(const FormulaRequest &request);
    const MathJaxEngine::Result &svgFor(const QString &source, bool display);
    MathJaxEngine::Result typesetAnew(const QString &source, bool display);

    std::shared_ptr<FormulaCache> m_cache;
    std::shared_ptr<FormulaQueue> m_queue;
    std::shared_ptr<const FormulaDiskCache> m_diskCache;
    std::optional<MathJaxEngine> m_mathJax;
    QHash<std::pair<QString, bool>, MathJaxEngine::Result> m_svgs;
};
