/*
 * Converts TeX to SVG by calling MathJax inside a JavaScript engine that is set up at the first
 * conversion. load evaluates the bundle and then the wrapper, whose function tex2svg calls from
 * then on. Success, a TeX error and a failed load all come back as a Result, with either the SVG
 * or a message filled in.
 */
#include "mathjax_engine.h"

#include "log/app_log.h"

#include <QFile>
#include <QJSEngine>

namespace {

// MathJax throws TeX errors as plain objects, not Error instances: catch them
// in JavaScript and hand back a result object either way.
const QString convertWrapper =
    QStringLiteral("(function (source, display) {"
                   "  try { return {ok: true, svg: MJ.tex2svg(source, display)}; }"
                   "  catch (e) { return {ok: false, err: String((e && e.message) || e)}; }"
                   "})");

} // namespace

MathJaxEngine::MathJaxEngine(QString bundlePath) : m_bundlePath(std::move(bundlePath)) {}

MathJaxEngine::~MathJaxEngine() = default;

MathJaxEngine::Result MathJaxEngine::tex2svg(const QString &source, bool display)
{
    // load sets m_engine before anything can fail, so it runs once; after a failure m_loadError
    // answers each later call.
    if (!m_engine) {
        load();
    }
    if (!m_loadError.isEmpty()) {
        return {false, {}, m_loadError};
    }
    const QJSValue result = m_convert.call({QJSValue(source), QJSValue(display)});
    // The wrapper catches what MathJax throws, so an error here arose outside its try.
    if (result.isError()) {
        return {false, {}, result.toString()};
    }
    if (!result.property(QStringLiteral("ok")).toBool()) {
        return {false, {}, result.property(QStringLiteral("err")).toString()};
    }
    return {true, result.property(QStringLiteral("svg")).toString(), {}};
}

void MathJaxEngine::load()
{
    m_engine = std::make_unique<QJSEngine>();
    m_engine->installExtensions(QJSEngine::ConsoleExtension);
    QFile bundle(m_bundlePath);
    if (!bundle.open(QIODevice::ReadOnly)) {
        m_loadError = QStringLiteral("Cannot read the MathJax bundle %1").arg(m_bundlePath);
        LOG_ERROR() << m_loadError;
        return;
    }
    // The path is passed along for script errors to name their place.
    const QJSValue loaded = m_engine->evaluate(QString::fromUtf8(bundle.readAll()), m_bundlePath);
    if (loaded.isError()) {
        m_loadError =
            QStringLiteral("The MathJax bundle failed to load: %1").arg(loaded.toString());
        LOG_ERROR() << m_loadError;
        return;
    }
    // Evaluates to the function itself without running it; MJ is looked up only when it is called.
    m_convert = m_engine->evaluate(convertWrapper);
}
