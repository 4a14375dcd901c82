#include "formula_typesetter.h"

#include "formula_cache.h"
#include "formula_queue.h"
#include "formula_raster.h"

FormulaTypesetter::FormulaTypesetter(std::shared_ptr<FormulaCache> cache,
                                     std::shared_ptr<FormulaQueue> queue)
    : m_cache(std::move(cache)), m_queue(std::move(queue))
{
}

FormulaTypesetter::~FormulaTypesetter() = default;

void FormulaTypesetter::typesetNewest()
{
    if (const std::optional<FormulaRequest> request = m_queue->takeNewest()) {
        typeset(*request);
    }
}

void FormulaTypesetter::typeset(const FormulaRequest &request)
{
    const MathJaxEngine::Result &svg = svgFor(request.source, request.display);
    FormulaImage image;
    if (svg.ok) {
        image = FormulaRaster::paint(svg.svg, request);
    } else {
        image.error = svg.error;
    }
    const QString id = request.id();
    m_cache->insert(id, image);
    emit finished(id);
}

const MathJaxEngine::Result &FormulaTypesetter::svgFor(const QString &source, bool display)
{
    const std::pair<QString, bool> key(source, display);
    auto found = m_svgs.find(key);
    if (found == m_svgs.end()) {
        if (!m_mathJax) {
            m_mathJax.emplace(); // created here, on the worker thread
        }
        found = m_svgs.insert(key, m_mathJax->tex2svg(source, display));
    }
    return *found;
}
