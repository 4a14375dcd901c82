/*
 * Answers formula lookups on the interface thread, from the memory cache first, then from SVG kept
 * on disk, and otherwise through a worker thread. For a miss, lookup pushes the request onto the
 * shared queue and posts a call to the typesetter, which takes a request, puts its image into the
 * shared cache and signals the id back. m_queued holds the ids between the push and that signal,
 * so a formula asked for again meanwhile is not queued twice.
 */
#include "formula_renderer.h"

#include "formula_cache.h"
#include "formula_disk_cache.h"
#include "formula_queue.h"
#include "formula_raster.h"
#include "formula_typesetter.h"

#include <QLoggingCategory>
#include <QThread>
#include <mutex>

namespace {

QLoggingCategory::CategoryFilter previousFilter = nullptr;

// The JavaScript engine reports MathJax's bundle to the qt.qml.compiler
// category at length; keep that category quiet and leave every other rule as
// it was.
void silenceScriptCompiler(QLoggingCategory *category)
{
    // The earlier filter sets the category's levels first; run after the switches below, it could
    // turn them on again.
    if (previousFilter) {
        previousFilter(category);
    }
    if (qstrcmp(category->categoryName(), "qt.qml.compiler") == 0) {
        category->setEnabled(QtDebugMsg, false);
        category->setEnabled(QtInfoMsg, false);
        category->setEnabled(QtWarningMsg, false);
    }
}

void installLogFilter()
{
    // The filter is process-wide. Installed a second time, it would get itself back as the
    // previous filter and call itself without end.
    static std::once_flag once;
    std::call_once(once,
                   [] { previousFilter = QLoggingCategory::installFilter(silenceScriptCompiler); });
}

} // namespace

FormulaRenderer::FormulaRenderer(QObject *parent, std::shared_ptr<FormulaCache> cache,
                                 std::shared_ptr<const FormulaDiskCache> diskCache)
    : QObject(parent), m_cache(cache ? std::move(cache) : std::make_shared<FormulaCache>()),
      m_diskCache(std::move(diskCache)), m_queue(std::make_shared<FormulaQueue>())
{
    installLogFilter();
}

FormulaRenderer::~FormulaRenderer()
{
    if (m_thread) {
        // Formulas still queued are dropped (the one being typeset finishes);
        // the typesetter goes with the thread.
        m_queue->close();
        m_thread->quit();
        m_thread->wait();
    }
}

std::optional<FormulaImage> FormulaRenderer::lookup(const FormulaRequest &request)
{
    const QString id = request.id();
    std::optional<FormulaImage> image = m_cache->find(id);
    // The cache is asked before m_queued because the worker inserts an image before its signal
    // arrives here: for that moment an id is in both.
    if (image || m_queued.contains(id)) {
        return image;
    }
    if ((image = fromDisk(request))) {
        m_cache->insert(id, *image);
        return image;
    }
    m_queued.insert(id);
    m_queue->push(request);
    if (!m_held) {
        startWorker();
        typesetNewestQueued();
    }
    return std::nullopt;
}

void FormulaRenderer::holdWorker()
{
    m_held = true;
}

void FormulaRenderer::releaseWorker()
{
    if (!m_held) {
        return;
    }
    m_held = false;
    if (m_queued.isEmpty()) {
        return;
    }
    startWorker();
    // Each call takes at most one request, so there is one per waiting id. Ids queued before the
    // hold may have their call already; a surplus call finds the queue empty and does nothing.
    for (qsizetype i = 0; i < m_queued.size(); ++i) {
        typesetNewestQueued();
    }
}

// One request taken from the queue on the worker's turn.
void FormulaRenderer::typesetNewestQueued()
{
    QMetaObject::invokeMethod(m_typesetter, &FormulaTypesetter::typesetNewest,
                              Qt::QueuedConnection);
}

std::optional<FormulaImage> FormulaRenderer::fromDisk(const FormulaRequest &request)
{
    const std::optional<MathJaxEngine::Result> kept =
        m_diskCache ? m_diskCache->find(request.source, request.display) : std::nullopt;
    if (!kept) {
        return std::nullopt;
    }
    return FormulaRaster::fromTypesetting(*kept, request);
}

std::shared_ptr<const FormulaCache> FormulaRenderer::cache() const
{
    return m_cache;
}

void FormulaRenderer::startWorker()
{
    if (m_thread) {
        return;
    }
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("formula typesetting"));
    // Made without a parent, since an object with one cannot be moved to another thread.
    m_typesetter = new FormulaTypesetter(m_cache, m_queue, m_diskCache);
    m_typesetter->moveToThread(m_thread);
    // Deletion deferred at the thread's finish still runs on that thread, so the script engine is
    // destroyed where it was created.
    connect(m_thread, &QThread::finished, m_typesetter, &QObject::deleteLater);
    connect(m_typesetter, &FormulaTypesetter::finished, this, &FormulaRenderer::onFinished);
    // Typesetting takes what the interface leaves: scrolling stays smooth.
    m_thread->start(QThread::IdlePriority);
}

void FormulaRenderer::onFinished(const QString &id)
{
    // From here on, a lookup that finds no cached image may queue the id again.
    m_queued.remove(id);
    emit formulaFinished(id);
}
