/*
 * Turns one queued request per call into a cached image: its source and style lead to an SVG,
 * which is then drawn in the request's size and colour. The SVG is sought in m_svgs, then on disk,
 * and only then made by MathJax, so the script engine is not created while the first two suffice.
 */
#include "formula_typesetter.h"

#include "formula_cache.h"
#include "formula_disk_cache.h"
#include "formula_queue.h"
#include "formula_raster.h"

FormulaTypesetter::FormulaTypesetter(std::shared_ptr<FormulaCache> cache,
                                     std::shared_ptr<FormulaQueue> queue,
                                     std::shared_ptr<const FormulaDiskCache> diskCache)
    : m_cache(std::move(cache)), m_queue(std::move(queue)), m_diskCache(std::move(diskCache))
{
    if (m_diskCache) {
        m_diskCache->trim();
    }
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
    const FormulaImage image =
        FormulaRaster::fromTypesetting(svgFor(request.source, request.display), request);
    const QString id = request.id();
    // Inserted before the signal, so that whoever hears of the id finds its image.
    m_cache->insert(id, image);
    emit finished(id);
}

const MathJaxEngine::Result &FormulaTypesetter::svgFor(const QString &source, bool display)
{
    const std::pair<QString, bool> key(source, display);
    auto found = m_svgs.find(key);
    if (found == m_svgs.end()) {
        found = m_svgs.insert(key, typesetAnew(source, display));
    }
    // A reference into the hash, good until the next insertion; typeset draws from it at once.
    return *found;
}

MathJaxEngine::Result FormulaTypesetter::typesetAnew(const QString &source, bool display)
{
    if (m_diskCache) {
        if (std::optional<MathJaxEngine::Result> kept = m_diskCache->find(source, display)) {
            return *kept;
        }
    }
    if (!m_mathJax) {
        m_mathJax.emplace(); // created here, on the worker thread
    }
    MathJaxEngine::Result result = m_mathJax->tex2svg(source, display);
    // Asked after tex2svg, which does the loading. An answer that only says the bundle failed to
    // load is not kept for later runs.
    if (m_diskCache && m_mathJax->isLoaded()) {
        m_diskCache->store(source, display, result);
    }
    return result;
}
